/*
 * Builds the settings that the equivalence tests run through and gives each test a known global
 * state. Every case starts from a fresh set of defaults and changes only the fields it names.
 * Before a test the globals are pointed at the fixture's own members, so settings a test assigns
 * through Use take effect without setting the pointer again. Afterwards the pointers are cleared
 * and the preview switch goes back to 1.
 */
#include "equivalence_fixture.h"

#include "dialog_progress.h"
#include "parameter_record.h"
#include "plugin_globals.h"
#include "preview_switch.h"

// The record is zeroed first, so a field the defaults do not write is 0 and not indeterminate.
ParameterRecord TovricDefaults() {
  ParameterRecord p{};
  WriteTovricDefaults(p);
  return p;
}

namespace {

template <typename Change>
NamedSettings Varied(const char* name, Change change) {
  // Keeps only the pointer to the name, so callers must pass text that outlives the list, as
  // string literals do.
  NamedSettings s{name, TovricDefaults()};
  change(s.record);
  return s;
}

}  // namespace

std::vector<NamedSettings> SettingsCases() {
  return {
      {"defaults", TovricDefaults()},
      Varied("radius 1", [](ParameterRecord& p) { p.radius = 1.0f; }),
      Varied("radius 0", [](ParameterRecord& p) { p.radius = 0.0f; }),
      // Beyond the dialog's range: the pass count stays at the range end's.
      Varied("radius 3", [](ParameterRecord& p) { p.radius = 3.0f; }),
      // 1 blur radius: grid passes, no full-size averaging.
      Varied("radius -0.07", [](ParameterRecord& p) { p.radius = -0.07f; }),
      // A negative pass count: no passes at all.
      Varied("radius -0.3", [](ParameterRecord& p) { p.radius = -0.3f; }),
      Varied("luminosity -1", [](ParameterRecord& p) { p.luminosity = -1.0f; }),
      Varied("luminosity -1.6", [](ParameterRecord& p) { p.luminosity = -1.6f; }),
      Varied("luminosity 1", [](ParameterRecord& p) { p.luminosity = 1.0f; }),
      Varied("saturation 0, strength 0", [](ParameterRecord& p) {
        p.saturation = 0.0f;
        p.strength = 0.0f;
      }),
      Varied("saturation 1.4, strength 1, adaptation 0", [](ParameterRecord& p) {
        p.saturation = 1.4f;
        p.strength = 1.0f;
        p.adaptation = 0.0f;
      }),
      Varied("adjustments", [](ParameterRecord& p) {
        p.contrast = 0.45f;
        p.highlights = 0.3f;
        p.shadows = -0.4f;
        p.midtones = 0.12f;
      }),
      Varied("negative contrast, shadows", [](ParameterRecord& p) {
        // Each of the four adjustments has the opposite sign to the case above.
        p.contrast = -0.6f;
        p.highlights = -0.2f;
        p.shadows = 0.35f;
        p.midtones = -0.1f;
        p.adaptation = 1.0f;
      }),
      Varied("gamma 2.2", [](ParameterRecord& p) { p.gamma = 2.2f; }),
      Varied("gamma 0.45", [](ParameterRecord& p) { p.gamma = 0.45f; }),
      Varied("gamma 0", [](ParameterRecord& p) { p.gamma = 0.0f; }),
      Varied("gamma 12", [](ParameterRecord& p) { p.gamma = 12.0f; }),
  };
}

void EquivalenceTest::SetUp() {
  params_ = TovricDefaults();
  gParameters = &params_;
  record_ = FilterRecord{};
  record_.depth = 8;
  gFilterRecord = &record_;
  SetShowProcessed(1);
#if !defined(_WIN32)
  ClearReportedDialogProgress();
#endif
}

void EquivalenceTest::TearDown() {
  // The globals outlive the fixture object, which is destroyed after each test; left set, they
  // would point into freed memory.
  gParameters = nullptr;
  gFilterRecord = nullptr;
  SetShowProcessed(1);
}
