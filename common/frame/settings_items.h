// The settings items exchanged with the host's descriptor registry and its
// scripting parameters, in the order they are written and read. gamma is
// never recorded: each run starts from the gamma the handle holds.
#pragma once

#include "hostapi.h"
#include "parameter_record.h"

struct SettingsFloatItem {
  DescriptorKeyID key;
  float ParameterRecord::*field;
};

inline constexpr SettingsFloatItem kSettingsFloatItems[] = {
    {FourCC("lumi"), &ParameterRecord::luminosity},
    {FourCC("satu"), &ParameterRecord::saturation},
    {FourCC("adap"), &ParameterRecord::adaptation},
    {FourCC("cont"), &ParameterRecord::contrast},
    {FourCC("high"), &ParameterRecord::highlights},
    {FourCC("shad"), &ParameterRecord::shadows},
    {FourCC("mids"), &ParameterRecord::midtones},
    {FourCC("radi"), &ParameterRecord::radius},
    {FourCC("strg"), &ParameterRecord::strength},
};

inline constexpr DescriptorKeyID kSettingsFlagKey = FourCC("ignS");

static_assert(FourCC("lumi") == 0x6C756D69 && FourCC("ignS") == 0x69676E53,
              "keys pack the first character into the most significant byte");
