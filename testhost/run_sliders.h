// What the host knows of each plug-in's settings dialog in order to work it
// like a user: its caption and, for every setting, the slider that sets it.
// Settings are given and reported as slider positions, the whole numbers the
// dialog's value fields show (luminosity=30 is Tovric's 0.30, gamma=150 is
// 1.50).
#pragma once

#include <string>
#include <vector>

struct DialogSlider {
  const char* name;   // as on the command line: "luminosity", "gamma", ...
  int id;             // the slider's control id
};

struct PluginDialog {
  const char* pluginName;   // the name in the plug-in's property list
  const char* caption;      // the settings dialog's caption
  std::vector<DialogSlider> sliders;   // top to bottom, as the dialog shows them

  const DialogSlider* Find(const std::string& name) const;
  // "gamma, luminosity, ..." for messages.
  std::string Names() const;
};

// The dialog of the plug-in with this property-list name, or NULL.
const PluginDialog* FindPluginDialog(const std::string& pluginName);

// A setting as given on the command line or read from the dialog.
struct SliderSetting {
  std::string name;
  int position = 0;
};

// "name=position" with a whole number (sign allowed); false otherwise.
bool ParseSliderSetting(const std::string& text, SliderSetting* setting);
// "gamma=100 luminosity=20 ..."
std::string FormatSliderSettings(const std::vector<SliderSetting>& settings);
