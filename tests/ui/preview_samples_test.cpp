/*
 * Pins the sample conversions of the preview at their limits and rounding points: 16-bit and float
 * samples to bytes, and RGB to a luminance index from 0 to 255. The functions are called directly,
 * without a host or fixture. Float to byte exists in a truncating and a rounding form, and 0.5
 * tells them apart: 127 against 128.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "preview_samples.h"

namespace {

TEST(PreviewSamples, SixteenBitToByte) {
  // 32768 is full scale and larger values are limited. 128 x 255 / 32768 = 0.996 truncates to 0,
  // while 129 gives 1.004 and so 1.
  const struct {
    uint16 in;
    uint8 out;
  } cases[] = {{0, 0}, {128, 0}, {129, 1}, {32767, 254}, {32768, 255}, {32769, 255}, {65535, 255}};
  for (const auto& c : cases) EXPECT_EQ(PreviewByteFrom16(c.in), c.out) << c.in;
}

TEST(PreviewSamples, FloatToByteLimitsThenTruncates) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float in;
    uint8 out;
  } cases[] = {{1.5f, 255}, {1.0f, 255}, {-0.25f, 0}, {0.5f, 127}, {0.999f, 254},
               {nan, 0},    {inf, 255},  {-inf, 0}};
  for (const auto& c : cases) EXPECT_EQ(PreviewByteFrom32(c.in), c.out) << c.in;
}

TEST(PreviewSamples, FloatToByteRoundsHalvesToEven) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float in;
    uint8 out;
  } cases[] = {{0.5f, 128},                   // 127.5 goes to the even 128
               {0.25f, 64},  // 63.75
               {0.0f, 0},    {-1.0f, 0}, {1.0f, 255}, {7.0f, 255}, {nan, 0}};
  for (const auto& c : cases) EXPECT_EQ(PreviewByteRounded(c.in), c.out) << c.in;
}

TEST(PreviewSamples, LuminanceIndices) {
  EXPECT_EQ(LuminanceIndex8(255, 255, 255), 255);
  EXPECT_EQ(LuminanceIndex8(255, 255, 254), 254);
  EXPECT_EQ(LuminanceIndex8(0, 0, 0), 0);
  EXPECT_EQ(LuminanceIndex8(10, 20, 30), 18);   // 18.596 truncates
  EXPECT_EQ(LuminanceIndex8(255, 0, 0), 54);

  // The float index rounds, 127.5 going to 128, whereas the byte index above truncates.
  EXPECT_EQ(LuminanceIndex32(0.5f, 0.5f, 0.5f), 128);
  EXPECT_EQ(LuminanceIndex32(1.0f, 1.0f, 1.0f), 255);
  EXPECT_EQ(LuminanceIndex32(2.0f, 2.0f, 2.0f), 255);
  EXPECT_EQ(LuminanceIndex32(-1.0f, 0.0f, 0.0f), 0);
  EXPECT_EQ(LuminanceIndex32(std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.5f), 0);
}

}  // namespace
