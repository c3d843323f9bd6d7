// A host session with the real Tovric plug-in: the DLL loaded once for the
// whole program (so its module state lives on between runs, as in a host),
// a fresh FilterHost per test on a synthetic image, and the means to watch
// and break the host's image requests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dialog_driver.h"
#include "filter_host.h"
#include "parameter_record.h"
#include "plugin_module.h"

// The Tovric dialog's caption and controls.
constexpr const char* kTovricCaption = " Tovric Operator v1.0";
enum TovricControl {
  kSeeBeforeAfter = 3,
  kLuminosityEdit = 8, kSaturationEdit, kStrengthEdit, kContrastEdit, kHighlightsEdit,
  kShadowsEdit, kMidtonesEdit, kAdaptationEdit, kRadiusEdit, kGammaEdit,
  kLuminositySlider = 28, kSaturationSlider, kStrengthSlider, kAdaptationSlider, kContrastSlider,
  kHighlightsSlider, kShadowsSlider, kMidtonesSlider, kRadiusSlider, kGammaSlider,
  kPreviewFrame = 52,
  kHistogramFrame = 99,
  kPreviewSizeCombo = 100,
  kProgressBar = 201,
};

// The loaded plug-in, shared by every test of the program.
PluginModule& Tovric();

// Counts the plug-in's advanceState calls and can make one of them fail.
struct AdvanceWatch {
  int calls = 0;
  int failAt = 0;          // the call number (from 1) that fails; 0: none
  OSErr failure = -30001;  // what it answers
};
AdvanceWatch& Advances();

class TovricSession : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new host on an RGB image, parameters and prepare called.
  void NewHost(int32 width, int32 height, int32 depth = 8, bool transparency = false);
  ParameterRecord& Settings();   // in the host's parameters handle
  int16 Start(const std::function<void(DialogDriver&)>& script);
  int32 PreviewDivisor() const { return host_->record().inputRate >> 16; }

  std::unique_ptr<FilterHost> host_;
};
