/*
 * Both functions write one set of values; the second dereferences gParameters, so the record must
 * be locked first.
 */
#include "pellimar_defaults.h"

#include "plugin_globals.h"

void WritePellimarDefaults(ParameterRecord& p) {
  p.luminosity = 0.0f;
  p.saturation = 1.0f;
  p.adaptation = 1.0f;
  p.contrast = 0.0f;
  p.highlights = 0.0f;
  p.shadows = 0.0f;
  p.midtones = 0.0f;
  p.gamma = 1.0f;
  p.ignS = 0;
}

void PellimarSetDefaultParameters() { WritePellimarDefaults(*gParameters); }
