// Tovric's fast operator against the reference copy: the same bits in every
// sample and the same module state after the call (the blur's globals, the
// cleared histogram, the progress reports), at every depth, on sizes from a
// single pixel to the half-size threshold, and on every path of the
// settings.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <limits>
#include <vector>

#include "dialog_progress.h"
#include "equivalence_fixture.h"
#include "image_pass.h"
#include "local_tone_map.h"
#include "luminance_blur.h"
#include "plugin_globals.h"
#include "preview_switch.h"
#include "random_images.h"
#include "reference_image_pass.h"
#include "reference_local_tone_map.h"
#include "reference_luminance_blur.h"

namespace {

struct Size {
  int32 width, height;
};

// Small and odd sizes: one pixel, single rows and columns, sides below and
// at the blur's grid limits (4 and 16), and sizes with leftover rows and
// columns at every level.
const Size kSizes[] = {{1, 1},   {3, 200}, {200, 3},  {2, 2},   {15, 15},
                       {16, 16}, {17, 33}, {64, 48}, {101, 77}, {257, 130}};

std::vector<uint8> Image(uint8*, Size s, ImageKind kind, uint32_t seed) {
  return RandomImage8(s.width, s.height, kind, seed);
}
std::vector<uint16> Image(uint16*, Size s, ImageKind kind, uint32_t seed) {
  return RandomImage16(s.width, s.height, kind, seed);
}
std::vector<float> Image(float*, Size s, ImageKind kind, uint32_t seed) {
  return RandomImage32(s.width, s.height, kind, seed);
}

std::vector<ImageKind> KindsFor(uint8*) { return {ImageKind::Noise, ImageKind::Scene}; }
std::vector<ImageKind> KindsFor(uint16*) { return {ImageKind::Noise, ImageKind::Scene}; }
std::vector<ImageKind> KindsFor(float*) {
  return {ImageKind::Noise, ImageKind::Scene, ImageKind::Extremes, ImageKind::NonFinite};
}

void (*FastToneMap(uint8*))(int32, int32, uint8*) { return ToneMap8; }
void (*FastToneMap(uint16*))(int32, int32, uint16*) { return ToneMap16; }
void (*FastToneMap(float*))(int32, int32, float*) { return ToneMap32; }
void (*ReferenceToneMap(uint8*))(int32, int32, uint8*) { return reference::ToneMap8; }
void (*ReferenceToneMap(uint16*))(int32, int32, uint16*) { return reference::ToneMap16; }
void (*ReferenceToneMap(float*))(int32, int32, float*) { return reference::ToneMap32; }

class TovricEquivalence : public EquivalenceTest {
 protected:
  // Runs both operators on copies of the image and compares everything
  // they leave behind.
  template <typename Sample>
  void ExpectToneMapsAgree(Size s, const std::vector<Sample>& image) {
    std::vector<Sample> fast = image, slow = image;
#if !defined(_WIN32)
    ClearReportedDialogProgress();
#endif
    gHistogram[7] = 1;
    FastToneMap(static_cast<Sample*>(nullptr))(s.width, s.height, fast.data());
    const int32 fastRadius = gBlurRadius, fastRecursed = gBlurRecursed;
    uint32 histogramSum = 0;
    for (uint32 counter : gHistogram) histogramSum += counter;
#if !defined(_WIN32)
    const std::vector<int16> fastProgress = ReportedDialogProgress();
    ClearReportedDialogProgress();
#endif
    ReferenceToneMap(static_cast<Sample*>(nullptr))(s.width, s.height, slow.data());
    EXPECT_EQ(FirstDifference(fast, slow), "");
    EXPECT_EQ(fastRadius, reference::gBlurRadius);
    EXPECT_EQ(fastRecursed, reference::gBlurRecursed);
    EXPECT_EQ(histogramSum, 0u);
#if !defined(_WIN32)
    EXPECT_EQ(fastProgress, ReportedDialogProgress());
#endif
  }

  template <typename Sample>
  void ExpectAgreementOnSizes(const ParameterRecord& settings, uint32_t seed) {
    Use(settings);
    for (const Size s : kSizes) {
      for (const ImageKind kind : KindsFor(static_cast<Sample*>(nullptr))) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " kind "
                                        << static_cast<int>(kind));
        ExpectToneMapsAgree(s, Image(static_cast<Sample*>(nullptr), s, kind, seed++));
      }
    }
  }

  template <typename Sample>
  void ExpectAgreementOnSettings(Size s, uint32_t seed) {
    for (const NamedSettings& settings : SettingsCases()) {
      Use(settings.record);
      for (const ImageKind kind : KindsFor(static_cast<Sample*>(nullptr))) {
        SCOPED_TRACE(testing::Message() << settings.name << ", kind " << static_cast<int>(kind));
        ExpectToneMapsAgree(s, Image(static_cast<Sample*>(nullptr), s, kind, seed++));
      }
    }
  }

  // The image pass through the host's interface: result code and every
  // byte of the host's buffer, padding included.
  template <typename Sample>
  void ExpectImagePassesAgree(int16 depth, Size s, size_t strideSamples, uint32_t seed) {
    record_.depth = depth;
    const std::vector<Sample> packed = Image(static_cast<Sample*>(nullptr), s, ImageKind::Scene, seed);
    const std::vector<Sample> image = Padded(packed, s.width, s.height, strideSamples, Sample(77));
    std::vector<Sample> fast = image, slow = image;
    const VRect rect = {5, 9, 5 + s.height, 9 + s.width};
    const int32 rowBytes = static_cast<int32>(strideSamples * sizeof(Sample));
    const OSErr fastResult = ProcessImage(fast.data(), &rect, rowBytes);
    const OSErr slowResult = reference::ProcessImage(slow.data(), &rect, rowBytes);
    EXPECT_EQ(fastResult, slowResult);
    EXPECT_EQ(FirstDifference(fast, slow), "");
    EXPECT_EQ(gBlurRadius, reference::gBlurRadius);
  }
};

TEST_F(TovricEquivalence, ToneMapAgreesOnEverySize) {
  for (const char* name : {"defaults", "radius 1", "adjustments", "gamma 2.2"}) {
    for (const NamedSettings& s : SettingsCases()) {
      if (std::string(s.name) != name) continue;
      SCOPED_TRACE(name);
      ExpectAgreementOnSizes<uint8>(s.record, 100);
      ExpectAgreementOnSizes<uint16>(s.record, 200);
      ExpectAgreementOnSizes<float>(s.record, 300);
    }
  }
}

// 8-bit pixels whose luminance lies three places from the value of their
// channel sum, beyond the gain table's candidates: they take the direct
// path, among pixels that take the table (the image is large enough for
// one).
TEST_F(TovricEquivalence, ToneMapAgreesWherePixelsMissTheGainTable) {
  const uint8 beyondTable[][3] = {{1, 1, 33}, {1, 1, 41}, {1, 5, 37}, {1, 9, 33}};
  const Size s{200, 160};
  for (const char* name : {"defaults", "luminosity 1"}) {
    for (const NamedSettings& settings : SettingsCases()) {
      if (std::string(settings.name) != name) continue;
      SCOPED_TRACE(name);
      Use(settings.record);
      std::vector<uint8> image = RandomImage8(s.width, s.height, ImageKind::Scene, 41);
      for (size_t p = 0; p < image.size() / 3; p += 7) {
        std::copy_n(beyondTable[p % 4], 3, image.begin() + static_cast<ptrdiff_t>(3 * p));
      }
      ExpectToneMapsAgree(s, image);
    }
  }
}

TEST_F(TovricEquivalence, ToneMapAgreesOnEverySetting) {
  for (const Size s : {Size{64, 48}, Size{101, 77}}) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
    ExpectAgreementOnSettings<uint8>(s, 400);
    ExpectAgreementOnSettings<uint16>(s, 500);
    ExpectAgreementOnSettings<float>(s, 600);
  }
}

// The preview switch off: only the gamma stage's work, and the same state.
TEST_F(TovricEquivalence, UnprocessedPreviewAgrees) {
  SetShowProcessed(0);
  for (const float gamma : {1.0f, 1.8f}) {
    params_.gamma = gamma;
    ExpectToneMapsAgree(Size{40, 30}, RandomImage8(40, 30, ImageKind::Scene, 7));
    ExpectToneMapsAgree(Size{40, 30}, RandomImage16(40, 30, ImageKind::Scene, 8));
    ExpectToneMapsAgree(Size{40, 30}, RandomImage32(40, 30, ImageKind::Scene, 9));
  }
}

// Wide images: the blur's full-size passes and the edge map's filters then
// run in vertical strips, each with the extra columns its neighbours need
// (at the present cache budget of pass_chain.cpp, from 800 pixels at the
// largest radius and 2700 at the defaults).
TEST_F(TovricEquivalence, ToneMapAgreesOnWideImages) {
  for (const float radius : {0.2f, 1.0f}) {
    params_.radius = radius;
    SCOPED_TRACE(radius);
    ExpectToneMapsAgree(Size{1500, 37}, RandomImage8(1500, 37, ImageKind::Scene, 11));
    ExpectToneMapsAgree(Size{2600, 21}, RandomImage32(2600, 21, ImageKind::Extremes, 12));
    ExpectToneMapsAgree(Size{4100, 19}, RandomImage16(4100, 19, ImageKind::Scene, 13));
    ExpectToneMapsAgree(Size{7001, 9}, RandomImage8(7001, 9, ImageKind::Noise, 14));
  }
}

// Both sides of the 2048 threshold, an odd side on the half-size path, and
// rows padded by the host.
TEST_F(TovricEquivalence, ImagePassAgreesAroundTheHalfSizeThreshold) {
  ExpectImagePassesAgree<uint8>(8, Size{2047, 2048}, 2047 * 3, 1);
  ExpectImagePassesAgree<uint8>(8, Size{2048, 2048}, 2048 * 3, 2);
  ExpectImagePassesAgree<uint16>(16, Size{2049, 2048}, 2049 * 3 + 5, 3);
  ExpectImagePassesAgree<float>(32, Size{2048, 2051}, 2048 * 3, 4);
  ExpectImagePassesAgree<float>(32, Size{130, 70}, 130 * 3 + 7, 5);
  ExpectImagePassesAgree<uint8>(1, Size{30, 20}, 30 * 3, 6);  // not a depth of ours
}

// The half-size path reads the host's rows as it goes and writes them back
// span by span: with the gamma stage applied again to re-read integer rows
// or kept for float ones, and with the mapping in several vertical strips
// (radius 1 at this width), on odd sizes and padded rows.
TEST_F(TovricEquivalence, HalfSizePassAgreesWithGammaAndStrips) {
  for (const char* name : {"gamma 2.2", "radius 1"}) {
    for (const NamedSettings& s : SettingsCases()) {
      if (std::string(s.name) != name) continue;
      SCOPED_TRACE(name);
      Use(s.record);
      ExpectImagePassesAgree<uint8>(8, Size{2051, 2049}, 2051 * 3 + 1, 11);
      ExpectImagePassesAgree<uint16>(16, Size{2048, 2050}, 2048 * 3 + 3, 12);
      ExpectImagePassesAgree<float>(32, Size{2049, 2051}, 2049 * 3 + 2, 13);
    }
  }
}

// The blur as its callers other than the operator see it: any pass count,
// with and without its coarser level, on planes too small for a grid.
TEST_F(TovricEquivalence, BlurAgreesOnAnyPlane) {
  const Size planes[] = {{1, 1}, {3, 5}, {4, 4}, {15, 15}, {16, 16}, {21, 18}, {64, 64}, {130, 67}};
  const struct {
    int32 radius, recursed;
  } cases[] = {{0, 0}, {1, 0}, {3, 0}, {28, 0}, {5, 1}, {-2, 0}, {150, 0}, {310, 1}};
  uint32_t seed = 1;
  for (const Size s : planes) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " radius " << c.radius
                                      << " recursed " << c.recursed);
      std::vector<float> fast = RandomPlane(s.width, s.height, seed++);
      std::vector<float> slow = fast;
      gBlurRadius = reference::gBlurRadius = c.radius;
      gBlurRecursed = reference::gBlurRecursed = c.recursed;
      BlurLuminance(s.width, s.height, 1, fast.data());
      reference::BlurLuminance(s.width, s.height, 1, slow.data());
      EXPECT_EQ(FirstDifference(fast, slow), "");
      EXPECT_EQ(gBlurRecursed, reference::gBlurRecursed);
    }
  }
}

TEST(TovricOutputConversions, AgreeOnTiesLimitsAndNonFiniteValues) {
  const double inf = std::numeric_limits<double>::infinity();
  for (const double t : {-inf, -1.0, -0.0, 0.0, 0.5, 1.5, 2.5, 46.5, 47.5, 254.5, 254.9999,
                         255.0, 300.0, 32766.5, 32767.0, 4e9, inf,
                         std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(ClampToByte(t), reference::ClampToByte(t)) << t;
    EXPECT_EQ(ClampTo15Bit(t), reference::ClampTo15Bit(t)) << t;
  }
}

}  // namespace
