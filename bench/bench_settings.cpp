/*
 * Builds named parameter sets and installs one of them where the operators look, behind global
 * pointers. A variant starts from a set of defaults and changes one field and the name. The
 * installed records are single static objects, so a new installation replaces the one before.
 */
#include "bench_settings.h"

#include "parameter_record.h"
#include "pellimar_defaults.h"
#include "plugin_globals.h"
#include "preview_switch.h"

namespace {

ParameterRecord gBenchParameters;
FilterRecord gBenchFilterRecord;
int16 gBenchResult;

}  // namespace

NamedSettings TovricDefaultSettings() {
  ParameterRecord p{};
  WriteTovricDefaults(p);
  return {"defaults", p};
}

NamedSettings TovricRadiusOne() {
  NamedSettings s = TovricDefaultSettings();
  s.record.radius = 1.0f;
  s.name = "radius1";
  return s;
}

NamedSettings TovricGamma22() {
  NamedSettings s = TovricDefaultSettings();
  s.record.gamma = 2.2f;
  s.name = "gamma2.2";
  return s;
}

NamedSettings PellimarDefaultSettings() {
  ParameterRecord p{};
  WritePellimarDefaults(p);
  return {"pellimar-defaults", p};
}

NamedSettings PellimarHalfSaturation() {
  NamedSettings s = PellimarDefaultSettings();
  s.record.saturation = 0.5f;
  s.name = "saturation0.5";
  return s;
}

// The settings are copied, so the caller's record need not outlive the call. Clearing the filter
// record also drops any advanceState set earlier; a callback must be set after this.
void UseSettings(const ParameterRecord& settings, int16 depth) {
  gBenchParameters = settings;
  gParameters = &gBenchParameters;
  gBenchFilterRecord = FilterRecord{};
  gBenchFilterRecord.depth = depth;
  gBenchFilterRecord.planes = 3;
  gFilterRecord = &gBenchFilterRecord;
  gBenchResult = 0;
  gResult = &gBenchResult;
  SetShowProcessed(1);
}
