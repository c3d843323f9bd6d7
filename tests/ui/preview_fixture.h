// A fake host with the plug-in's per-call globals pointing at it, and a
// PreviewState and ParameterRecord of the fixture's own.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fake_host.h"
#include "plugin_globals.h"

class PreviewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    host.InstallGlobals();
    gPreviewState = &state;
    gParameters = &params;
  }
  void TearDown() override {
    gPreviewState = nullptr;
    gParameters = nullptr;
  }

  // A preview of the given size with a buffer of `planes` planes, filled
  // with `fill`, that the fixture owns (not a host buffer).
  void UsePreview(int32 width, int32 height, int16 planes, uint8 fill = 0xEE) {
    host.record.planes = planes;
    state.previewWidth = width;
    state.previewHeight = height;
    state.previewPlaneBytes = width * height;
    buffer.assign(size_t(planes) * width * height, fill);
    state.previewBuffer = buffer.data();
    state.previewBufferID = reinterpret_cast<BufferID>(1);
  }
  uint8* Plane(int p) { return buffer.data() + size_t(p) * state.previewPlaneBytes; }

  FakeHost host;
  PreviewState state{};
  ParameterRecord params{};
  std::vector<uint8> buffer;
};
