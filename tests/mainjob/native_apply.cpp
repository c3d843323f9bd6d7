// mainjob_native_apply tovric|pellimar IN.lvim OUT.lvim NAME=POS...
//
// The reference for the main job's tests: the plug-in's image pass run
// directly, in the native build, on a host image file, with the settings a
// dialog leaves for the given slider positions (position x the slider's
// single-precision scale, rounded once to single precision). Every slider
// of the plug-in's dialog must be given, as testhost run reports them when
// it presses OK, so that nothing here guesses at what the dialog did.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "image_file.h"
#include "image_pass.h"
#include "parameter_record.h"
#include "pellimar_image_pass.h"
#include "plugin_globals.h"
#include "preview_switch.h"

namespace {

struct Slider {
  const char* name;
  float ParameterRecord::*field;
  float scale;
};

const Slider kTovric[] = {
    {"gamma", &ParameterRecord::gamma, 0.01f},
    {"luminosity", &ParameterRecord::luminosity, 0.01f},
    {"saturation", &ParameterRecord::saturation, 0.02f},
    {"strength", &ParameterRecord::strength, 0.01f},
    {"radius", &ParameterRecord::radius, 0.01f},
    {"adaptation", &ParameterRecord::adaptation, 0.01f},
    {"contrast", &ParameterRecord::contrast, 0.01f},
    {"highlights", &ParameterRecord::highlights, 0.01f},
    {"shadows", &ParameterRecord::shadows, 0.01f},
    {"midtones", &ParameterRecord::midtones, 0.01f},
};

const Slider kPellimar[] = {
    {"gamma", &ParameterRecord::gamma, 0.01f},
    {"luminosity", &ParameterRecord::luminosity, 1.0f},
    {"saturation", &ParameterRecord::saturation, 0.02f},
    {"contrast", &ParameterRecord::contrast, 0.01f},
    {"highlights", &ParameterRecord::highlights, 0.01f},
    {"shadows", &ParameterRecord::shadows, 0.01f},
    {"midtones", &ParameterRecord::midtones, 0.01f},
};

int Usage(const char* why) {
  std::fprintf(stderr, "mainjob_native_apply: %s\nusage: mainjob_native_apply tovric|pellimar IN.lvim OUT.lvim NAME=POS...\n",
               why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage("too few arguments");
  const bool tovric = std::strcmp(argv[1], "tovric") == 0;
  if (!tovric && std::strcmp(argv[1], "pellimar") != 0) return Usage("the plug-in is tovric or pellimar");
  const Slider* sliders = tovric ? kTovric : kPellimar;
  const size_t count = tovric ? std::size(kTovric) : std::size(kPellimar);

  ParameterRecord settings;
  std::memset(&settings, 0, sizeof settings);
  std::vector<bool> given(count, false);
  for (int i = 4; i < argc; ++i) {
    const char* eq = std::strchr(argv[i], '=');
    size_t k = 0;
    while (eq && k < count && std::string(static_cast<const char*>(argv[i]), eq) != sliders[k].name) ++k;
    char* end = nullptr;
    const long position = eq ? std::strtol(eq + 1, &end, 10) : 0;
    if (!eq || k == count || end == eq + 1 || *end != 0) return Usage(argv[i]);
    settings.*(sliders[k].field) = static_cast<float>(double(position) * double(sliders[k].scale));
    given[k] = true;
  }
  for (size_t k = 0; k < count; ++k)
    if (!given[k]) return Usage((std::string("no position for ") + sliders[k].name).c_str());

  LvimImage image;
  std::string error;
  if (!ReadLvimFile(argv[2], &image, &error)) {
    std::fprintf(stderr, "mainjob_native_apply: %s\n", error.c_str());
    return 1;
  }
  FilterRecord record;
  std::memset(&record, 0, sizeof record);
  record.depth = image.depth;
  gFilterRecord = &record;
  gParameters = &settings;
  gShowProcessed = 1;
  const VRect whole{0, 0, image.height, image.width};
  const int32 rowBytes = int32(size_t(image.width) * 3 * image.bytesPerSample());
  const OSErr result = tovric ? ProcessImage(image.pixels.data(), &whole, rowBytes)
                              : PellimarProcessImage(image.pixels.data(), &whole, rowBytes);
  if (result != noErr) {
    std::fprintf(stderr, "mainjob_native_apply: the image pass answered %d\n", int(result));
    return 1;
  }
  if (!WriteLvimFile(argv[3], image, &error)) {
    std::fprintf(stderr, "mainjob_native_apply: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
