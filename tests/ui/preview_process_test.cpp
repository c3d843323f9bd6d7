#include <gtest/gtest.h>

#include <cmath>

#include <array>
#include <cstring>

#include "preview_fixture.h"
#include "preview_process.h"
#include "preview_switch.h"

namespace {

int gToneMap8Calls = 0;
int gToneMap32Calls = 0;

// Stand-in operators: they invert the bytes and halve the floats, so a test
// can see whether and on what they ran.
void InvertBytes(int32 width, int32 height, uint8* rgb) {
  ++gToneMap8Calls;
  for (int32 i = 0; i < 3 * width * height; ++i) rgb[i] = uint8(255 - rgb[i]);
}
void HalveFloats(int32 width, int32 height, float* rgb) {
  ++gToneMap32Calls;
  for (int32 i = 0; i < 3 * width * height; ++i) rgb[i] *= 0.5f;
}
const PreviewOperators kStandIns = {InvertBytes, HalveFloats};

class ProcessPreview : public PreviewFixture {
 protected:
  void SetUp() override {
    PreviewFixture::SetUp();
    gToneMap8Calls = gToneMap32Calls = 0;
    SetShowProcessed(0);
    for (uint32& c : gHistogram) c = 99;   // stale counts from an earlier run
  }
  void TearDown() override {
    // The switch outlives the fixture, so it is set back to 1 for tests that run later in the same
    // process.
    SetShowProcessed(1);
    PreviewFixture::TearDown();
  }
  // One 8-bit pixel per column in planes 0..2.
  void Pixels8(const std::vector<std::array<uint8, 3>>& pixels) {
    UsePreview(int32(pixels.size()), 1, 3);
    for (size_t j = 0; j < pixels.size(); ++j)
      for (int i = 0; i < 3; ++i) Plane(i)[j] = pixels[j][i];
  }
  // Interleaved float RGB rows as the host delivers them for planes 0..2.
  void DeliverFloats(int32 width, int32 height, int32 rowBytes, const std::vector<float>& rgb) {
    host.record.depth = 32;
    input.assign(size_t(rowBytes) * height, 0);
    for (int32 y = 0; y < height; ++y)
      std::memcpy(input.data() + size_t(y) * rowBytes, rgb.data() + size_t(y) * width * 3,
                  size_t(width) * 12);
    // failRequest is read when the request arrives, so a test may set it after DeliverFloats. The
    // record points into input, which must not be resized before the processing is done.
    host.onAdvanceState = [this, rowBytes]() {
      EXPECT_EQ(host.record.inLoPlane, 0);
      EXPECT_EQ(host.record.inHiPlane, 2);
      host.record.inData = input.data();
      host.record.inRowBytes = rowBytes;
      return failRequest ? OSErr(-5) : OSErr(noErr);
    };
  }
  // Sums the counters, giving the number of pixels counted; pixels at index 255 are missing from
  // it.
  uint32 Counted() const {
    uint32 n = 0;
    for (uint32 c : gHistogram) n += c;
    return n;
  }

  std::vector<uint8> input;
  bool failRequest = false;
};

TEST_F(ProcessPreview, UnprocessedBytesStayAndAreCounted) {
  // Four pixels but three counts: the white one is left out, (255, 255, 254) falls to index 254,
  // and the two equal pixels share index 18.
  Pixels8({{255, 255, 255}, {255, 255, 254}, {10, 20, 30}, {10, 20, 30}});
  ProcessPreviewWith(kStandIns);
  EXPECT_EQ(gToneMap8Calls, 0);
  EXPECT_EQ(Plane(2)[1], 254);
  EXPECT_EQ(Plane(0)[2], 10);
  EXPECT_EQ(gHistogram[254], 1u);              // pure white has no counter
  EXPECT_EQ(gHistogram[18], 2u);              // 18.596 truncated
  EXPECT_EQ(Counted(), 3u);
}

TEST_F(ProcessPreview, ProcessedBytesAreWrittenBackPlaneByPlane) {
  SetShowProcessed(1);
  UsePreview(2, 1, 4);
  const uint8 before[4][2] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
  for (int p = 0; p < 4; ++p) std::memcpy(Plane(p), before[p], 2);
  ProcessPreviewWith(kStandIns);
  EXPECT_EQ(gToneMap8Calls, 1);
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(Plane(p)[0], 255 - before[p][0]);
    EXPECT_EQ(Plane(p)[1], 255 - before[p][1]);
  }
  EXPECT_EQ(Plane(3)[0], 7);   // the transparency plane is left alone
  EXPECT_EQ(Plane(3)[1], 8);
}

TEST_F(ProcessPreview, SwitchOtherThanOneMeansUnprocessed) {
  SetShowProcessed(2);
  Pixels8({{1, 2, 3}});
  ProcessPreviewWith(kStandIns);
  EXPECT_EQ(gToneMap8Calls, 0);
}

TEST_F(ProcessPreview, SixteenBitImagesUseTheByteOperator) {
  SetShowProcessed(1);
  Pixels8({{1, 2, 3}});
  // The depth alone changes: the planes already hold bytes, so no new request to the host is
  // expected.
  host.record.depth = 16;
  ProcessPreviewWith(kStandIns);
  EXPECT_EQ(gToneMap8Calls, 1);
  EXPECT_TRUE(host.requests.empty());
}

TEST_F(ProcessPreview, UnprocessedFloatsRoundAndLimit) {
  UsePreview(3, 1, 3);
  // Three pixels: a grey whose 127.5 needs rounding, one above the range, and one mixing a
  // negative value, NaN and 0.25, whose channels are limited separately.
  DeliverFloats(3, 1, 36, {0.5f, 0.5f, 0.5f, 1.5f, 1.5f, 1.5f, -0.25f, NAN, 0.25f});
  ProcessPreviewWith(kStandIns);
  EXPECT_EQ(gToneMap32Calls, 0);
  EXPECT_EQ(Plane(0)[0], 128);   // 127.5 rounds to the even 128
  EXPECT_EQ(Plane(0)[1], 255);
  EXPECT_EQ(Plane(0)[2], 0);
  EXPECT_EQ(Plane(1)[2], 0);
  EXPECT_EQ(Plane(2)[2], 64);    // 63.75
  EXPECT_EQ(gHistogram[128], 1u);
  EXPECT_EQ(gHistogram[0], 1u);   // a luminance that is no number counts at 0
  EXPECT_EQ(Counted(), 2u);       // 1.5 reaches index 255, which has no counter
  // Byte 12 is the start of the second pixel, three floats of four bytes in.
  float kept;
  std::memcpy(&kept, input.data() + 12, sizeof kept);
  EXPECT_EQ(kept, 1.5f);          // the host's buffer is only read
}

TEST_F(ProcessPreview, ProcessedFloatsFromPaddedRows) {
  SetShowProcessed(1);
  UsePreview(1, 2, 3);
  // A row uses 12 of its 40 bytes, so the second pixel is found only by stepping with the host's
  // row stride.
  DeliverFloats(1, 2, 40, {0.2f, 0.4f, 0.6f, 1.0f, 1.0f, 1.0f});
  ProcessPreviewWith(kStandIns);
  EXPECT_EQ(gToneMap32Calls, 1);
  EXPECT_EQ(Plane(0)[0], 26);     // 0.1 x 255 = 25.5 -> 26
  EXPECT_EQ(Plane(2)[0], 77);     // 0.6f / 2 lies just above 0.3: 76.500003
  EXPECT_EQ(Plane(0)[1], 128);    // the second row, 40 bytes on
}

TEST_F(ProcessPreview, FailedFloatRequestKeepsTheLoadedPlanes) {
  // 0x33 fills the planes beforehand; finding it afterwards shows that the failed request wrote
  // nothing there.
  UsePreview(2, 1, 3, 0x33);
  DeliverFloats(2, 1, 24, {0, 0, 0, 0, 0, 0});
  failRequest = true;
  ProcessPreviewWith(kStandIns);
  EXPECT_EQ(host.result, -5);
  EXPECT_EQ(Plane(0)[0], 0x33);
  EXPECT_EQ(Counted(), 0u);
}

TEST_F(ProcessPreview, WithoutABufferOnlyTheHistogramIsCleared) {
  UsePreview(2, 1, 3);
  state.previewBuffer = nullptr;
  ProcessPreviewWith(kStandIns);
  // SetUp left 99 in the counters, so a sum of zero proves they were cleared before the early
  // exit.
  EXPECT_EQ(Counted(), 0u);
  EXPECT_TRUE(host.requests.empty());
}

TEST_F(ProcessPreview, FewerThanThreePlanesAreNotReadPast) {
  UsePreview(4, 1, 1);
  ProcessPreviewWith(kStandIns);
  EXPECT_EQ(Counted(), 0u);
}

}  // namespace
