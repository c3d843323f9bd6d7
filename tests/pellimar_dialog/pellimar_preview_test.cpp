// PellimarProcessPreview with the real operator: what the preview shows and
// counts on the 8-bit path (8- and 16-bit images) and on the 32-bit path,
// and a 32-bit request that the host refuses.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fpu_state.h"
#include "pellimar_preview.h"
#include "preview_fixture.h"
#include "preview_switch.h"

namespace {

using Rgb8 = std::array<uint8, 3>;
using RgbF = std::array<float, 3>;

class PellimarPreview : public PreviewFixture {
 protected:
  void SetUp() override {
    PreviewFixture::SetUp();
    // Pellimar's defaults: the curve 2c / (1 + c) per channel.
    params.luminosity = 0.0f;
    params.saturation = 1.0f;
    params.contrast = params.highlights = params.shadows = params.midtones = 0.0f;
    params.gamma = 1.0f;
    for (uint32& c : gHistogram) c = 99;   // stale counts from an earlier run
  }
  void TearDown() override {
    SetShowProcessed(1);
    PreviewFixture::TearDown();
  }

  void Run(bool processed) {
    SetShowProcessed(processed ? 1 : 0);
    FpuStateGuard fpu;   // as inside PluginMain
    PellimarProcessPreview();
  }

  // One 8-bit pixel per column in planes 0..2.
  void Pixels8(const std::vector<Rgb8>& pixels) {
    UsePreview(int32(pixels.size()), 1, 3);
    for (size_t j = 0; j < pixels.size(); ++j)
      for (int i = 0; i < 3; ++i) Plane(i)[j] = pixels[j][i];
  }
  Rgb8 Shown(size_t j) { return {Plane(0)[j], Plane(1)[j], Plane(2)[j]}; }

  // The host's packed float rows for planes 0..2, one pixel per column.
  void DeliverFloats(const std::vector<RgbF>& pixels, OSErr answer = noErr) {
    UsePreview(int32(pixels.size()), 1, 3, 0x33);
    host.record.depth = 32;
    input.assign(pixels.size() * 3, 0.0f);
    std::memcpy(input.data(), pixels.data(), input.size() * sizeof(float));
    host.onAdvanceState = [this, answer]() {
      host.record.inData = input.data();
      host.record.inRowBytes = int32(input.size() * sizeof(float));
      return answer;
    };
  }

  uint32 Counted() const {
    uint32 n = 0;
    for (uint32 c : gHistogram) n += c;
    return n;
  }

  std::vector<float> input;
};

TEST_F(PellimarPreview, BytePathRunsTheCurveForEightAndSixteenBitImages) {
  const std::vector<Rgb8> pixels = {{0, 1, 64}, {128, 192, 255}, {255, 255, 255}};
  const struct {
    int32 depth;
    bool processed;
    std::vector<Rgb8> shown;
    int32 index0, index1;   // luminance indices of the first two pixels
  } cases[] = {
      {8, true, {{0, 2, 102}, {170, 219, 255}, {255, 255, 255}}, 8, 211},
      {16, true, {{0, 2, 102}, {170, 219, 255}, {255, 255, 255}}, 8, 211},
      {8, false, pixels, 5, 182},
      {16, false, pixels, 5, 182},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("depth " + std::to_string(c.depth) + (c.processed ? ", processed" : ", unprocessed"));
    Pixels8(pixels);
    host.record.depth = c.depth;
    host.requests.clear();
    Run(c.processed);
    for (size_t j = 0; j < pixels.size(); ++j) EXPECT_EQ(Shown(j), c.shown[j]) << "pixel " << j;
    EXPECT_EQ(gHistogram[c.index0], 1u);
    EXPECT_EQ(gHistogram[c.index1], 1u);
    EXPECT_EQ(Counted(), 2u);   // pure white has no counter
    EXPECT_TRUE(host.requests.empty());   // the 8-bit planes as loaded, no new request
  }
}

TEST_F(PellimarPreview, FloatPathShowsAndCountsWhatTheCurveGives) {
  const float nan = std::nanf("");
  const struct {
    const char* name;
    bool processed;
    float contrast;
    RgbF sample;
    Rgb8 shown;
    int32 index;   // -1: not counted
  } cases[] = {
      {"white 1.0 reaches 255", false, 0.0f, {1.0f, 1.0f, 1.0f}, {255, 255, 255}, -1},
      {"white stays white through the curve", true, 0.0f, {1.0f, 1.0f, 1.0f}, {255, 255, 255}, -1},
      {"3.0 becomes 1.5, above white", true, 0.0f, {3.0f, 3.0f, 3.0f}, {255, 255, 255}, -1},
      {"a quarter becomes 0.4", true, 0.0f, {0.25f, 0.25f, 0.25f}, {102, 102, 102}, 102},
      {"a quarter unprocessed", false, 0.0f, {0.25f, 0.25f, 0.25f}, {64, 64, 64}, 64},
      {"negative counts at 0", false, 0.0f, {-0.5f, -0.5f, -0.5f}, {0, 0, 0}, 0},
      {"-0.5 becomes -2.0", true, 0.0f, {-0.5f, -0.5f, -0.5f}, {0, 0, 0}, 0},
      {"not a number counts at 0", false, 0.0f, {nan, 0.5f, 0.5f}, {0, 128, 128}, 0},
      // The pixel's mean carries the NaN into all three channels.
      {"not a number spreads through the mean", true, 0.0f, {nan, 0.5f, 0.5f}, {0, 0, 0}, 0},
      {"grey 0.5 counts at 128", false, 0.0f, {0.5f, 0.5f, 0.5f}, {128, 128, 128}, 128},
      {"contrast -1 gives grey 0.5", true, -1.0f, {0.9f, 0.1f, 2.0f}, {128, 128, 128}, 128},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    params.contrast = c.contrast;
    DeliverFloats({c.sample});
    host.requests.clear();
    Run(c.processed);
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].inLoPlane, 0);
    EXPECT_EQ(host.requests[0].inHiPlane, 2);
    EXPECT_EQ(host.result, noErr);
    EXPECT_EQ(Shown(0), c.shown);
    EXPECT_EQ(Counted(), c.index < 0 ? 0u : 1u);
    if (c.index >= 0) {
      EXPECT_EQ(gHistogram[c.index], 1u);
    }
    EXPECT_EQ(std::memcmp(input.data(), c.sample.data(), sizeof c.sample), 0)
        << "the host's buffer is only read";
  }
}

TEST_F(PellimarPreview, RefusedFloatRequestProcessesNothing) {
  DeliverFloats({{0.25f, 0.25f, 0.25f}, {0.5f, 0.5f, 0.5f}}, -30001);
  host.result = noErr;
  Run(true);
  EXPECT_EQ(host.result, -30001);
  EXPECT_EQ(host.requests.size(), 1u);
  // The planes keep what the load left, nothing is counted (the stale counts
  // are gone), and the scratch block is released (the leak checker of the
  // sanitizer build would report it).
  EXPECT_EQ(Shown(0), (Rgb8{0x33, 0x33, 0x33}));
  EXPECT_EQ(Shown(1), (Rgb8{0x33, 0x33, 0x33}));
  EXPECT_EQ(Counted(), 0u);
}

}  // namespace
