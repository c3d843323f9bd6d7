// The settings and host records the operators read, as the benchmarks set
// them: gParameters, gFilterRecord (its depth), the preview switch.
#pragma once

#include <string>

#include "parameter_record.h"

struct NamedSettings {
  std::string name;
  ParameterRecord record;
};

// Tovric's defaults (luminosity 0.2, saturation 0.5, strength 0.8,
// radius 0.2, adaptation 0.4, the rest 0, gamma 1).
NamedSettings TovricDefaultSettings();
// The same at the largest radius, 1.0: the most smoothing passes.
NamedSettings TovricRadiusOne();
// The same with gamma 2.2: the gamma stage no longer returns at once.
NamedSettings TovricGamma22();
// Pellimar's defaults (luminosity 0, saturation 1, the rest 0, gamma 1).
NamedSettings PellimarDefaultSettings();
// The same at saturation 0.5, which mixes the channels: the full per-pixel
// curve, as the dialog can set it (its luminosity moves in whole steps).
NamedSettings PellimarHalfSaturation();

// Points gParameters at a copy of the settings, gFilterRecord at a record
// with this depth, and turns the processed image on.
void UseSettings(const ParameterRecord& settings, int16 depth);
