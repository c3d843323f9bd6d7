// The gamma stage: the clamp of the setting, the tables of the integer
// depths and the per-sample power of the float depth.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "gamma_stage.h"

namespace {

// One pixel per sample value, the value in all three samples.
std::vector<uint8> AllBytes() {
  std::vector<uint8> v;
  for (int i = 0; i < 256; ++i) v.insert(v.end(), 3, static_cast<uint8>(i));
  return v;
}

std::vector<uint16> AllWords() {
  std::vector<uint16> v;
  for (int i = 0; i < 65536; ++i) v.push_back(static_cast<uint16>(i));
  v.resize(v.size() + (3 - v.size() % 3) % 3, 0);
  return v;
}

std::vector<float> SomeFloats() {
  return {0.0f, -0.0f, 1e-30f, 0.001f, 0.25f, 0.5f, 0.999f, 1.0f, 1.5f, 4.0f, 1e30f,
          -1e-6f, -0.25f, -2.0f, std::numeric_limits<float>::infinity()};
}

int32 Pixels(size_t samples) { return static_cast<int32>(samples / 3); }

template <typename Sample, typename Apply>
std::vector<Sample> Corrected(std::vector<Sample> v, float gamma, Apply apply) {
  apply(v.data(), Pixels(v.size()), 1, gamma);
  return v;
}

std::vector<uint8> Gamma8(float g) { return Corrected(AllBytes(), g, ApplyGamma8); }
std::vector<uint16> Gamma16(float g) { return Corrected(AllWords(), g, ApplyGamma16); }
std::vector<float> Gamma32(float g) { return Corrected(SomeFloats(), g, ApplyGamma32); }

}  // namespace

TEST(GammaStage, UnitGammaLeavesEveryBit) {
  const std::vector<uint8> bytes = AllBytes();
  const std::vector<uint16> words = AllWords();
  std::vector<float> floats = SomeFloats();
  floats.push_back(std::numeric_limits<float>::quiet_NaN());
  floats.resize(18, 0.0f);
  EXPECT_EQ(Gamma8(1.0f), bytes);
  EXPECT_EQ(Gamma16(1.0f), words);
  std::vector<float> out = floats;
  ApplyGamma32(out.data(), Pixels(out.size()), 1, 1.0f);
  EXPECT_EQ(0, std::memcmp(out.data(), floats.data(), floats.size() * sizeof(float)));
}

TEST(GammaStage, KnownIntegerResults) {
  // round(255 x (sample/255)^(1/gamma)).
  const struct {
    float gamma;
    int sample, expected;
  } cases[] = {{2.0f, 64, 128}, {0.5f, 128, 64}, {2.0f, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(Gamma8(c.gamma)[c.sample * 3], c.expected) << c.gamma << " " << c.sample;
  }
  // round(32767 x (16384/32767)^0.5).
  EXPECT_EQ(Gamma16(2.0f)[16384], 23170);
}

TEST(GammaStage, EndsOfTheScaleStayPut) {
  for (float g : {0.01f, 0.5f, 2.0f, 7.3f, 10.0f}) {
    const std::vector<uint8> b = Gamma8(g);
    EXPECT_EQ(b[0], 0) << g;
    EXPECT_EQ(b[255 * 3], 255) << g;
    const std::vector<uint16> w = Gamma16(g);
    EXPECT_EQ(w[0], 0) << g;
    EXPECT_EQ(w[32767], 32767) << g;
  }
}

// Settings outside 0..10 act as the nearest end. -0.0 must act as 0 (its
// reciprocal would be minus infinity and turn everything white); NaN from a
// damaged record also acts as 0.
TEST(GammaStage, SettingIsClampedToZeroToTen) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float given, actsAs;
  } cases[] = {{12.0f, 10.0f}, {1e30f, 10.0f}, {-3.0f, 0.0f}, {-0.0f, 0.0f}, {nan, 0.0f}};
  for (const auto& c : cases) {
    EXPECT_EQ(Gamma8(c.given), Gamma8(c.actsAs)) << c.given;
    EXPECT_EQ(Gamma16(c.given), Gamma16(c.actsAs)) << c.given;
    const std::vector<float> a = Gamma32(c.given), b = Gamma32(c.actsAs);
    EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float))) << c.given;
  }
}

TEST(GammaStage, ZeroGammaBlackensAllButFullScale) {
  const std::vector<uint8> b = Gamma8(0.0f);
  for (int i = 0; i < 255; ++i) ASSERT_EQ(b[i * 3], 0) << i;
  EXPECT_EQ(b[255 * 3], 255);
  const std::vector<uint16> w = Gamma16(0.0f);
  for (int i = 0; i < 32767; ++i) ASSERT_EQ(w[i], 0) << i;
  EXPECT_EQ(w[32767], 32767);
  std::vector<float> f = {0.0f, 0.25f, 0.999f};
  ApplyGamma32(f.data(), 1, 1, 0.0f);
  EXPECT_EQ(f, std::vector<float>(3, 0.0f));
}

// The host's 16-bit range reaches 32768; anything above full scale reads
// as full scale, so no result leaves 0..32767.
TEST(GammaStage, SixteenBitAboveFullScaleReadsAsFullScale) {
  for (float g : {0.3f, 2.0f}) {
    const std::vector<uint16> w = Gamma16(g);
    for (int i = 32768; i < 65536; ++i) ASSERT_EQ(w[i], 32767) << g << " " << i;
  }
}

TEST(GammaStage, FloatSamples) {
  std::vector<float> f = {0.25f, 4.0f, -0.25f, -4.0f, 0.0f, -0.0f};
  ApplyGamma32(f.data(), 2, 1, 2.0f);
  // Unclamped above 1; negative samples take the odd extension -((-x)^e)
  // instead of NaN.
  EXPECT_EQ(f, (std::vector<float>{0.5f, 2.0f, -0.5f, -2.0f, 0.0f, 0.0f}));

  // Tiny negatives stay tiny, on the same curve mirrored through 0.
  std::vector<float> near0 = {-1e-6f, 0.0f, 1e-6f};
  ApplyGamma32(near0.data(), 1, 1, 2.2f);
  EXPECT_TRUE(std::isfinite(near0[0]));
  EXPECT_EQ(near0[0], -near0[2]);
  EXPECT_LT(near0[2], 1e-2f);

  // This depth raises to the exponent rounded to single precision.
  std::vector<float> tiny = {1e-30f, 1e-30f, 1e-30f};
  ApplyGamma32(tiny.data(), 1, 1, 3.0f);
  const double e = static_cast<float>(1.0 / 3.0);
  EXPECT_EQ(tiny[0], static_cast<float>(std::pow(static_cast<double>(1e-30f), e)));
  EXPECT_NE(tiny[0], static_cast<float>(std::pow(static_cast<double>(1e-30f), 1.0 / 3.0)));
}

TEST(GammaStage, RowStrideLeavesPaddingAlone) {
  // Two rows of one pixel, each followed by two padding samples.
  std::vector<uint8> b = {64, 64, 64, 7, 7, 64, 64, 64, 7, 7};
  ASSERT_TRUE(GammaCorrectRows(b.data(), 1, 2, 5, 2.0f));
  EXPECT_EQ(b, (std::vector<uint8>{128, 128, 128, 7, 7, 128, 128, 128, 7, 7}));
  std::vector<float> f = {0.25f, 0.25f, 0.25f, 9.0f, 0.25f, 0.25f, 0.25f, 9.0f};
  ASSERT_TRUE(GammaCorrectRows(f.data(), 1, 2, 4, 2.0f));
  EXPECT_EQ(f, (std::vector<float>{0.5f, 0.5f, 0.5f, 9.0f, 0.5f, 0.5f, 0.5f, 9.0f}));
}
