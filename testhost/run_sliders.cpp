/*
 * Holds the table of plug-in dialogs the host can work, and turns slider settings from text into
 * name and position and back. Lookups compare whole names, case included, and return pointers into
 * the constant table, which callers must not free.
 */
#include "run_sliders.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// Ids hold for one dialog only: contrast is 32 in the first and 30 in the second, where 32 is
// shadows.
const PluginDialog kDialogs[] = {
    {"Tovric...",
     " Tovric Operator v1.0",
     {{"gamma", 37},
      {"luminosity", 28},
      {"saturation", 29},
      {"strength", 30},
      {"radius", 36},
      {"adaptation", 31},
      {"contrast", 32},
      {"highlights", 33},
      {"shadows", 34},
      {"midtones", 35}}},
    {"Pellimar...",
     " Pellimar Operator v1.0",
     {{"gamma", 34},
      {"luminosity", 28},
      {"saturation", 29},
      {"contrast", 30},
      {"highlights", 31},
      {"shadows", 32},
      {"midtones", 33}}},
};

}  // namespace

const DialogSlider* PluginDialog::Find(const std::string& name) const {
  for (const DialogSlider& s : sliders)
    if (name == s.name) return &s;
  return nullptr;
}

std::string PluginDialog::Names() const {
  std::string s;
  for (const DialogSlider& slider : sliders) s += (s.empty() ? "" : ", ") + std::string(slider.name);
  return s;
}

const PluginDialog* FindPluginDialog(const std::string& pluginName) {
  for (const PluginDialog& d : kDialogs)
    if (pluginName == d.pluginName) return &d;
  return nullptr;
}

bool ParseSliderSetting(const std::string& text, SliderSetting* setting) {
  const size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0 || eq + 1 == text.size()) return false;
  const char* number = text.c_str() + eq + 1;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(number, &end, 10);
  // Text after the digits is refused, so "gamma=1.5" fails at the dot. The INT limits matter where
  // long is wider than int; elsewhere ERANGE reports the overflow.
  if (*end != 0 || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  setting->name = text.substr(0, eq);
  setting->position = int(v);
  return true;
}

std::string FormatSliderSettings(const std::vector<SliderSetting>& settings) {
  std::string s;
  for (const SliderSetting& setting : settings)
    s += (s.empty() ? "" : " ") + setting.name + "=" + std::to_string(setting.position);
  return s;
}
