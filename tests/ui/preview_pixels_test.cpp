/*
 * Checks that LoadPreviewPixels fetches the preview plane by plane through the host's advanceState
 * and converts the samples to bytes. Deliver installs a host answer that records the requested
 * plane, builds the samples in input and points the record at them. The tests then compare the
 * preview planes, the list of requests and the host's result code. UsePreview has to run before
 * the load, since it supplies the destination planes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <cstring>

#include "preview_fixture.h"
#include "preview_pixels.h"

namespace {

// A host whose advanceState answers every request with one plane of
// `width` x `height` samples, rows `rowBytes` apart; sample (p, y, x) is
// made by `sample`.
class LoadPixels : public PreviewFixture {
 protected:
  template <class Sample>
  void Deliver(int32 width, int32 height, int32 depth, int32 rowBytes, Sample sample) {
    host.record.depth = depth;
    // The sizes and the sample function are copied, but the members are reached through the
    // fixture, so a test may still set failAtPlane after calling Deliver.
    host.onAdvanceState = [=]() {
      const int16 p = host.record.inLoPlane;
      planesAsked.push_back(p);
      EXPECT_EQ(host.record.inHiPlane, p);
      // Padding keeps the value 0x5A, so a loader that ignored rowBytes would pick it up as
      // samples.
      input.assign(size_t(rowBytes) * height, 0x5A);
      for (int32 y = 0; y < height; ++y)
        for (int32 x = 0; x < width; ++x) {
          const auto v = sample(p, y, x);
          std::memcpy(input.data() + size_t(y) * rowBytes + x * sizeof v, &v, sizeof v);
        }
      host.record.inData = input.data();
      host.record.inRowBytes = rowBytes;
      return failAtPlane == p ? OSErr(-1234) : OSErr(noErr);
    };
  }

  std::vector<uint8> input;
  std::vector<int16> planesAsked;
  int16 failAtPlane = -1;
};

TEST_F(LoadPixels, OneRequestPerPlaneIncludingTransparency) {
  UsePreview(3, 2, 4);
  Deliver(3, 2, 8, 5, [](int16 p, int32 y, int32 x) { return uint8(100 * p + 10 * y + x); });
  LoadPreviewPixels();
  EXPECT_EQ(planesAsked, (std::vector<int16>{0, 1, 2, 3}));
  EXPECT_EQ(host.result, noErr);
  for (int p = 0; p < 4; ++p)
    EXPECT_EQ(std::vector<uint8>(Plane(p), Plane(p) + 6),
              (std::vector<uint8>{uint8(100 * p), uint8(100 * p + 1), uint8(100 * p + 2),
                                  uint8(100 * p + 10), uint8(100 * p + 11), uint8(100 * p + 12)}))
        << "plane " << p;
}

TEST_F(LoadPixels, SixteenBitSamplesOnPaddedRows) {
  UsePreview(2, 2, 3);
  const uint16 samples[] = {32768, 32767, 129, 65535};
  // The lambda refers to the local array, so the load has to happen before this test returns.
  Deliver(2, 2, 16, 10, [&](int16, int32 y, int32 x) { return samples[2 * y + x]; });
  LoadPreviewPixels();
  // The values fit v x 255 / 32768, truncated: 32767 gives 254.99 and so 254, 129 gives 1.004 and
  // so 1. 65535 is limited to 255.
  EXPECT_EQ(std::vector<uint8>(Plane(2), Plane(2) + 4), (std::vector<uint8>{255, 254, 1, 255}));
}

TEST_F(LoadPixels, FloatSamplesAreLimitedAndTheHostBufferKept) {
  UsePreview(4, 1, 3);
  const float samples[] = {1.5f, -0.25f, 0.5f, NAN};
  Deliver(4, 1, 32, 16, [&](int16, int32, int32 x) { return samples[x]; });
  LoadPreviewPixels();
  // 0.5 x 255 = 127.5 is truncated here to 127; NaN becomes 0.
  EXPECT_EQ(std::vector<uint8>(Plane(0), Plane(0) + 4), (std::vector<uint8>{255, 0, 127, 0}));
  float kept[4];
  std::memcpy(kept, input.data(), sizeof kept);
  EXPECT_EQ(kept[0], 1.5f);
  EXPECT_EQ(kept[1], -0.25f);
}

TEST_F(LoadPixels, FailingRequestStopsTheLoad) {
  UsePreview(2, 1, 4, 0xEE);
  Deliver(2, 1, 8, 2, [](int16, int32, int32) { return uint8(7); });
  failAtPlane = 1;
  LoadPreviewPixels();
  EXPECT_EQ(host.result, -1234);
  EXPECT_EQ(planesAsked, (std::vector<int16>{0, 1}));
  EXPECT_EQ(Plane(0)[0], 7);
  // Plane 1 was requested but failed, so it keeps its fill value like the planes that were not
  // requested.
  for (int p = 1; p < 4; ++p) EXPECT_EQ(Plane(p)[0], 0xEE) << "plane " << p;
}

TEST_F(LoadPixels, NothingWithoutABuffer) {
  UsePreview(2, 1, 3);
  state.previewBuffer = nullptr;
  LoadPreviewPixels();
  EXPECT_TRUE(host.requests.empty());
}

TEST_F(LoadPixels, HostWithoutPixelsGetsAnErrorNotACrash) {
  UsePreview(2, 1, 3);
  const AdvanceStateProc advance = host.record.advanceState;
  host.record.advanceState = nullptr;
  LoadPreviewPixels();
  EXPECT_EQ(host.result, errPlugInHostInsufficient);

  host.record.advanceState = advance;   // succeeds, but delivers no data
  host.record.inData = nullptr;
  LoadPreviewPixels();
  EXPECT_EQ(host.result, filterBadParameters);
}

}  // namespace
