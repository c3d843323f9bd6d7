// A fake host with the frame's fakes reset and a descriptor registry that
// holds nothing yet.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "fake_host.h"
#include "frame.h"
#include "frame_fakes.h"
#include "recorded_settings.h"

class FrameTest : public ::testing::Test {
 protected:
  FrameTest() {
    fakes::Reset();
    recorded::Install(host);
  }

  Handle DataHandle() const { return reinterpret_cast<Handle>(host.dataSlot); }
  ParameterRecord* Settings() { return host.Contents<ParameterRecord>(host.record.parameters); }
  PreviewState* Preview() { return host.Contents<PreviewState>(DataHandle()); }

  // The host already holds both handles from an earlier run; their bytes
  // are a pattern unlike any default.
  void GiveBothHandles() {
    host.record.parameters = host.AddHandle(sizeof(ParameterRecord));
    host.dataSlot = reinterpret_cast<intptr_t>(host.AddHandle(sizeof(PreviewState)));
    std::memset(Settings(), 0x11, sizeof(ParameterRecord));
    std::memset(Preview(), 0x22, sizeof(PreviewState));
  }

  FakeHost host;
};

// The ten settings and the flag (not the trailing bytes) of two records.
inline void ExpectSameSettings(const ParameterRecord& a, const ParameterRecord& b) {
  EXPECT_EQ(a.luminosity, b.luminosity);
  EXPECT_EQ(a.saturation, b.saturation);
  EXPECT_EQ(a.strength, b.strength);
  EXPECT_EQ(a.radius, b.radius);
  EXPECT_EQ(a.adaptation, b.adaptation);
  EXPECT_EQ(a.contrast, b.contrast);
  EXPECT_EQ(a.highlights, b.highlights);
  EXPECT_EQ(a.shadows, b.shadows);
  EXPECT_EQ(a.midtones, b.midtones);
  EXPECT_EQ(a.gamma, b.gamma);
  EXPECT_EQ(a.ignS, b.ignS);
}

inline ParameterRecord TovricDefaults() {
  ParameterRecord p{};
  p.luminosity = 0.2f;
  p.saturation = 0.5f;
  p.strength = 0.8f;
  p.radius = 0.2f;
  p.adaptation = 0.4f;
  p.gamma = 1.0f;
  return p;
}

inline bool operator==(const VRect& a, const VRect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

inline std::ostream& operator<<(std::ostream& os, const VRect& r) {
  return os << "{" << r.top << ", " << r.left << ", " << r.bottom << ", " << r.right << "}";
}
