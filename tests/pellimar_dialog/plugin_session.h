// Host sessions with the real plug-ins: Pellimar.8bf, and Tovric.8bf beside
// it for the tests of the two in one process. Each DLL is loaded once for
// the whole program (so its module state lives on between runs, as in a
// host); every PluginHost is a fresh host on an image of its own.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "dialog_driver.h"
#include "filter_host.h"
#include "parameter_record.h"
#include "plugin_module.h"

constexpr const char* kPellimarCaption = " Pellimar Operator v1.0";
constexpr const char* kTovricCaption = " Tovric Operator v1.0";

// The Pellimar dialog's controls.
enum PellimarControl {
  kSeeBeforeAfter = 3,
  kLuminosityEdit = 8,
  kSaturationEdit = 9,
  kGammaEdit = 10,
  kContrastEdit = 11,
  kHighlightsEdit = 12,
  kShadowsEdit = 13,
  kMidtonesEdit = 14,
  kLuminositySlider = 28,
  kSaturationSlider = 29,
  kContrastSlider = 30,
  kHighlightsSlider = 31,
  kShadowsSlider = 32,
  kMidtonesSlider = 33,
  kGammaSlider = 34,
  kPreviewFrame = 52,
  kHistogramFrame = 99,
  kPreviewSizeCombo = 100,
  kProgressBar = 201,   // Tovric's only
};
constexpr int kTovricContrastSlider = 32;

PluginModule& Pellimar();
PluginModule& Tovric();

// Counts the plug-ins' advanceState calls and can make one of them fail.
struct AdvanceWatch {
  int calls = 0;
  int failAt = 0;          // the call number (from 1) that fails; 0: none
  OSErr failure = -30001;  // what it answers
};
AdvanceWatch& Advances();

// One plug-in driven by a host of its own.
class PluginHost {
 public:
  explicit PluginHost(PluginModule& plugin) : plugin_(plugin) {}

  // A new host on an RGB image, synthetic unless `fill` paints it; the
  // parameters and prepare selectors called.
  void New(int32 width, int32 height, int32 depth = 8,
           const std::function<void(HostImage&)>& fill = {});
  FilterHost& host() { return *host_; }
  HostImage& image() { return host_->image(); }
  ParameterRecord& Settings();   // in the host's parameters handle
  int16 Call(int16 selector);
  // The start selector with `script` driving the dialog titled `caption`.
  int16 Start(const char* caption, const std::function<void(DialogDriver&)>& script);
  int32 PreviewDivisor() { return host_->record().inputRate >> 16; }
  void Reset() { host_.reset(); }

 private:
  PluginModule& plugin_;
  std::unique_ptr<FilterHost> host_;
};

class PluginSession : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The usual single Pellimar host.
  void NewHost(int32 width, int32 height, int32 depth = 8,
               const std::function<void(HostImage&)>& fill = {}) {
    pellimar_.New(width, height, depth, fill);
  }
  ParameterRecord& Settings() { return pellimar_.Settings(); }
  HostImage& Image() { return pellimar_.image(); }
  FilterHost& Host() { return pellimar_.host(); }
  int16 Start(const std::function<void(DialogDriver&)>& script) {
    return pellimar_.Start(kPellimarCaption, script);
  }
  int32 PreviewDivisor() { return pellimar_.PreviewDivisor(); }

  PluginHost pellimar_{Pellimar()};
};
