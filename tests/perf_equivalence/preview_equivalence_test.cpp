// The fast preview processing against the reference copy: the same preview
// planes, histogram and result word, at every depth, with the processed
// image shown or not, for both plug-ins' operators, with float samples
// that fall on the rounding's halves and outside 0..1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "equivalence_fixture.h"
#include "local_tone_map.h"
#include "pellimar_tone_map.h"
#include "plugin_globals.h"
#include "preview_process.h"
#include "preview_switch.h"
#include "random_images.h"
#include "reference_preview_process.h"

namespace {

// The host side: the 32-bit path asks for planes 0..2 interleaved again.
std::vector<float>* gDelivered = nullptr;

OSErr DeliverFloats() {
  gFilterRecord->inData = gDelivered->data();
  gFilterRecord->inRowBytes = gPreviewState->previewWidth * 3 * int32(sizeof(float));
  return noErr;
}

class PreviewEquivalence : public EquivalenceTest {
 protected:
  // Runs both on the same planes (and floats) and compares what they leave.
  void ExpectAgree(int16 depth, int32 width, int32 height, int16 planes, uint32_t seed,
                   const PreviewOperators& operators) {
    record_.depth = depth;
    record_.planes = planes;
    record_.advanceState = DeliverFloats;
    int16 result = 0;
    gResult = &result;
    std::vector<float> floats = Floats(width, height, seed);
    gDelivered = &floats;
    const std::vector<uint8> loaded = RandomBytes(size_t(width) * height * planes, seed);

    PreviewState state{};
    state.previewWidth = width;
    state.previewHeight = height;
    state.previewPlaneBytes = width * height;
    gPreviewState = &state;
    std::vector<uint8> fast = loaded, slow = loaded;
    std::vector<uint32> fastHistogram;

    state.previewBuffer = fast.data();
    ProcessPreviewWith(operators);
    fastHistogram.assign(gHistogram, gHistogram + kHistogramBins);
    const int16 fastResult = result;

    result = 0;
    floats = Floats(width, height, seed);
    state.previewBuffer = slow.data();
    reference::ProcessPreviewWith(operators);
    EXPECT_EQ(FirstDifference(fast, slow), "");
    EXPECT_EQ(fastHistogram, std::vector<uint32>(gHistogram, gHistogram + kHistogramBins));
    EXPECT_EQ(fastResult, result);
    gPreviewState = nullptr;
    gResult = nullptr;
  }

  static std::vector<uint8> RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8> bytes(n);
    for (uint8& b : bytes) b = uint8(random() & 0xff);
    return bytes;
  }

  // Scene floats with halves of the byte scale (k + 0.5) / 255, values
  // beyond 0..1 and the odd NaN.
  static std::vector<float> Floats(int32 width, int32 height, uint32_t seed) {
    std::vector<float> f = RandomImage32(width, height, ImageKind::Extremes, seed);
    for (size_t i = 0; i < f.size(); i += 5) f[i] = float((i % 256 + 0.5) / 255.0);
    if (f.size() > 7) f[7] = std::numeric_limits<float>::quiet_NaN();
    return f;
  }
};

TEST_F(PreviewEquivalence, AgreesAtEveryDepthForBothOperators) {
  const PreviewOperators tovric = {ToneMap8, ToneMap32};
  const PreviewOperators pellimar = {PellimarToneMap8, PellimarToneMap32};
  const struct {
    int32 width, height;
  } sizes[] = {{1, 1}, {7, 5}, {64, 48}, {500, 333}};
  uint32_t seed = 1;
  for (const int32 shown : {1, 0}) {
    SetShowProcessed(shown);
    for (const auto& s : sizes) {
      for (const int16 depth : {int16(8), int16(16), int16(32)}) {
        for (const PreviewOperators* ops : {&tovric, &pellimar}) {
          SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " depth " << depth
                                          << " shown " << shown);
          ExpectAgree(depth, s.width, s.height, 3, seed++, *ops);
        }
      }
    }
  }
  // A layer's transparency plane stays as loaded.
  ExpectAgree(8, 40, 30, 4, seed++, tovric);
  ExpectAgree(32, 40, 30, 4, seed++, tovric);
}

}  // namespace
