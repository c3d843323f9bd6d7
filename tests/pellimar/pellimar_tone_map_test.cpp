// Pellimar's tone curve in its three depths, with the plug-in's defaults
// as the starting point of every case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "pellimar_defaults.h"
#include "pellimar_tone_map.h"
#include "plugin_globals.h"

namespace {

// The smallest 16-bit image that goes through the per-value table.
constexpr size_t kTableSamples16 = 3 * 32769;

class PellimarToneMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gParameters = &settings;
    PellimarSetDefaultParameters();
  }
  void TearDown() override { gParameters = nullptr; }

  static std::vector<uint8> Map8(std::vector<uint8> rgb) {
    PellimarToneMap8(int32(rgb.size() / 3), 1, rgb.data());
    return rgb;
  }
  // Maps the samples alone and at the head of an image large enough for the
  // per-value table; both must give the same bits.
  static std::vector<uint16> Map16(const std::vector<uint16>& rgb) {
    std::vector<uint16> small = rgb;
    PellimarToneMap16(int32(small.size() / 3), 1, small.data());
    std::vector<uint16> large = rgb;
    large.resize(std::max(rgb.size(), kTableSamples16), 0);
    PellimarToneMap16(int32(large.size() / 3), 1, large.data());
    large.resize(rgb.size());
    EXPECT_EQ(small, large) << "small and table-sized images disagree";
    return small;
  }
  static std::vector<float> Map32(std::vector<float> rgb) {
    PellimarToneMap32(int32(rgb.size() / 3), 1, rgb.data());
    return rgb;
  }

  ParameterRecord settings{};
};

TEST_F(PellimarToneMapTest, DefaultCurveMapsEachChannelByItself) {
  struct Case {
    uint8 in, out;
  };
  const Case cases[] = {{0, 0}, {1, 2}, {64, 102}, {128, 170}, {192, 219}, {255, 255}};
  for (const Case& c : cases) {
    // The other two channels hold the ends of the scale, which map to themselves.
    EXPECT_EQ(Map8({c.in, 0, 255}), (std::vector<uint8>{c.out, 0, 255})) << int(c.in);
    EXPECT_EQ(Map8({255, c.in, 0}), (std::vector<uint8>{255, c.out, 0})) << int(c.in);
  }
}

TEST_F(PellimarToneMapTest, SixteenBitFullScaleIs32767) {
  struct Case {
    uint16 in, out;
  };
  // 16384 is half scale and maps to two thirds, rounded; the host's 32768
  // and anything above it stay within 32767.
  const Case cases[] = {{0, 0}, {16384, 21845}, {32767, 32767}, {32768, 32767}, {65535, 32767}};
  for (const Case& c : cases)
    EXPECT_EQ(Map16({c.in, c.in, c.in}), (std::vector<uint16>{c.out, c.out, c.out})) << c.in;
}

TEST_F(PellimarToneMapTest, LuminositySetsTheBrightnessFactor) {
  struct Case {
    float luminosity;
    uint8 in8, out8;
    uint16 in16, out16;
  };
  const Case cases[] = {
      // f = 1: white is 0.5, 127.5 rounds to the even 128 and 16383.5 to 16384.
      {-1.0f, 255, 128, 32767, 16384},
      {-1.0f, 0, 0, 0, 0},
      // f = 1/2 below -1.
      {-2.0f, 255, 64, 32767, 8192},
      // f = 0 at -3 and negative below: everything is black.
      {-3.0f, 255, 0, 32767, 0},
      {-3.0f, 128, 0, 16384, 0},
      {-7.0f, 255, 0, 32768, 0},
      {-7.0f, 1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    settings.luminosity = c.luminosity;
    EXPECT_EQ(Map8({c.in8, c.in8, c.in8})[0], c.out8) << c.luminosity << " " << int(c.in8);
    EXPECT_EQ(Map16({c.in16, c.in16, c.in16})[0], c.out16) << c.luminosity << " " << c.in16;
  }
  for (float luminosity : {-3.0f, -5.0f}) {
    settings.luminosity = luminosity;
    for (float z : Map32({0.0f, 0.5f, 1.0f, 3.0f, 100.0f, 0.25f})) EXPECT_LE(z, 0.0f) << luminosity;
  }
}

TEST_F(PellimarToneMapTest, SaturationZeroGivesEveryChannelTheMean) {
  settings.saturation = 0.0f;
  const std::vector<uint8> out8 = Map8({10, 200, 90, 255, 0, 31});
  EXPECT_EQ(out8[0], out8[1]);
  EXPECT_EQ(out8[0], out8[2]);
  EXPECT_EQ(out8[3], out8[4]);
  EXPECT_EQ(out8[3], out8[5]);
  EXPECT_NE(out8[0], out8[3]);
  const std::vector<uint16> out16 = Map16({100, 30000, 9000});
  EXPECT_EQ(out16[0], out16[1]);
  EXPECT_EQ(out16[0], out16[2]);
  const std::vector<float> out32 = Map32({0.1f, 2.0f, -0.25f});
  EXPECT_EQ(out32[0], out32[1]);
  EXPECT_EQ(out32[0], out32[2]);
}

TEST_F(PellimarToneMapTest, ChannelAtThePivotStaysThere) {
  // Black plus midtones 0.5 puts y exactly on the pivot: the highlights
  // branch, which leaves it at 0.5 whatever the amounts.
  settings.midtones = 0.5f;
  settings.shadows = 1.0f;
  for (float highlights : {-1.0f, 0.0f, 3.0f}) {
    settings.highlights = highlights;
    EXPECT_EQ(Map32({0.0f, 0.0f, 0.0f}), (std::vector<float>{0.5f, 0.5f, 0.5f})) << highlights;
    EXPECT_EQ(Map8({0, 0, 0})[0], 128) << highlights;   // 127.5 to the even neighbour
  }
}

TEST_F(PellimarToneMapTest, FloatSamplesAreStoredUnclamped) {
  struct Case {
    float in, out;
  };
  const Case cases[] = {{3.0f, 1.5f}, {0.25f, 0.4f}, {-0.5f, -2.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
  for (const Case& c : cases)
    EXPECT_EQ(Map32({c.in, c.in, c.in}), (std::vector<float>{c.out, c.out, c.out})) << c.in;

  settings.contrast = -1.0f;
  EXPECT_EQ(Map32({0.0f, 0.25f, 3.0f, -0.5f, 1e6f, 1.0f}), std::vector<float>(6, 0.5f));
}

TEST_F(PellimarToneMapTest, FloatSamplesAtOrBelowMinusOneStayFinite) {
  // The float just above -1 maps as the curve says; everything at or below
  // -1 takes its value instead of a division by zero or a sign flip.
  const float justAbove = std::nextafter(-1.0f, 0.0f);
  const float limit = Map32({justAbove, justAbove, justAbove})[0];
  EXPECT_EQ(limit, -33554430.0f);
  const float inf = std::numeric_limits<float>::infinity();
  for (float in : {-1.0f, -1.5f, -1e30f, -inf}) {
    const std::vector<float> out = Map32({in, in, in});
    EXPECT_EQ(out, (std::vector<float>{limit, limit, limit})) << in;
  }
  // With the others finite, a pixel holding such a sample keeps its
  // neighbours' results finite too when the channels mix.
  settings.saturation = 0.5f;
  for (float z : Map32({-1.0f, 0.5f, 2.0f})) EXPECT_TRUE(std::isfinite(z));
}

TEST_F(PellimarToneMapTest, GammaStageRunsBeforeTheCurve) {
  settings.gamma = 2.0f;
  // 64 -> 128 through the gamma table, then 128 -> 170 through the curve.
  EXPECT_EQ(Map8({64, 0, 255}), (std::vector<uint8>{170, 0, 255}));
  // 0.25 -> 0.5, then 2 x 0.5 / 1.5.
  EXPECT_EQ(Map32({0.25f, 0.25f, 0.25f})[0], float(2.0 / 3.0));
}

TEST_F(PellimarToneMapTest, EmptyOrNegativeSizesTouchNothing) {
  struct Case {
    int32 width, height;
  };
  const Case cases[] = {{0, 1}, {1, 0}, {0, 0}, {-1, 4}, {4, -1}, {-2, -3}};
  for (const Case& c : cases) {
    std::vector<uint8> b8(18, 77);
    std::vector<uint16> b16(18, 777);
    std::vector<float> b32(18, 7.0f);
    PellimarToneMap8(c.width, c.height, b8.data());
    PellimarToneMap16(c.width, c.height, b16.data());
    PellimarToneMap32(c.width, c.height, b32.data());
    EXPECT_EQ(b8, std::vector<uint8>(18, 77)) << c.width << " x " << c.height;
    EXPECT_EQ(b16, std::vector<uint16>(18, 777)) << c.width << " x " << c.height;
    EXPECT_EQ(b32, std::vector<float>(18, 7.0f)) << c.width << " x " << c.height;
  }
  PellimarToneMap8(4, 4, nullptr);
  PellimarToneMap16(4, 4, nullptr);
  PellimarToneMap32(4, 4, nullptr);
}

// The curve written out plainly, sample by sample, as the reference for the
// per-value tables the 8 and 16-bit variants use.
double Reference(const ParameterRecord& p, const double c[3], int k) {
  const double l1 = double(p.luminosity) + 1.0;
  const double f = l1 > 0.0 ? l1 + 1.0 : l1 < 0.0 ? (l1 + 2.0) * 0.5 : 1.0;
  const double m = 1.0 / (WhitePoint * WhitePoint);
  double t[3];
  for (int i = 0; i < 3; ++i) t[i] = ((m * c[i] + 1.0) * c[i] / (c[i] + 1.0)) * f;
  const double mean = (t[0] + t[1] + t[2]) * 0.3333333333333333;
  const double g = mean * (1.0 - double(p.saturation));
  const double x = double(p.saturation) * t[k] + g + double(p.midtones);
  const double y = x + double(p.contrast) * (x - 0.5);
  return y >= 0.5 ? y + double(p.highlights) * (y - 0.5) : y - double(p.shadows) * (y - 0.5);
}

long StoreReference(double z, double full) {
  const double v = z * full;
  return v >= full ? long(full) : v <= 0.0 ? 0 : std::lrint(v);
}

TEST_F(PellimarToneMapTest, IntegerDepthsMatchThePlainCurveBitForBit) {
  struct Row {
    float luminosity, saturation, contrast, highlights, shadows, midtones;
  };
  const Row rows[] = {
      {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
      {0.35f, 1.0f, 0.4f, -0.6f, 0.7f, -0.05f},
      {-1.6f, 1.0f, -0.3f, 1.5f, -0.8f, 0.2f},
      {0.2f, 0.3f, 0.25f, 0.5f, 0.5f, 0.1f},
      {-0.4f, 1.7f, -0.5f, -0.25f, 0.3f, -0.1f},
  };
  for (const Row& r : rows) {
    settings.luminosity = r.luminosity;
    settings.saturation = r.saturation;
    settings.contrast = r.contrast;
    settings.highlights = r.highlights;
    settings.shadows = r.shadows;
    settings.midtones = r.midtones;

    std::vector<uint8> in8;
    for (int v = 0; v < 256; ++v) in8.insert(in8.end(), {uint8(v), uint8(255 - v), uint8(v * 7)});
    const std::vector<uint8> out8 = Map8(in8);
    // Every host value 0..32768, plus values past the 16-bit full scale.
    std::vector<uint16> in16;
    for (int v = 0; v <= 32768; ++v) in16.insert(in16.end(), {uint16(v), uint16(v / 3), 40000});
    std::vector<uint16> out16 = in16;
    PellimarToneMap16(int32(out16.size() / 3), 1, out16.data());

    int mismatches8 = 0, mismatches16 = 0;
    for (size_t px = 0; px < in8.size(); px += 3) {
      const double c[3] = {in8[px] * 0.00392156862745098, in8[px + 1] * 0.00392156862745098,
                           in8[px + 2] * 0.00392156862745098};
      for (int k = 0; k < 3; ++k)
        mismatches8 += out8[px + k] != StoreReference(Reference(settings, c, k), 255.0);
    }
    for (size_t px = 0; px < in16.size(); px += 3) {
      const double c[3] = {in16[px] * 0.00003051850947599719,
                           in16[px + 1] * 0.00003051850947599719,
                           in16[px + 2] * 0.00003051850947599719};
      for (int k = 0; k < 3; ++k)
        mismatches16 += out16[px + k] != StoreReference(Reference(settings, c, k), 32767.0);
    }
    EXPECT_EQ(mismatches8, 0) << "luminosity " << r.luminosity << " saturation " << r.saturation;
    EXPECT_EQ(mismatches16, 0) << "luminosity " << r.luminosity << " saturation " << r.saturation;
  }
}

}  // namespace
