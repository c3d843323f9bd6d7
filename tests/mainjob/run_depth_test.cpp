// The host's depth change before a run: the same rules as the image
// converter, at the edges of each scale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "run_depth.h"

namespace {

// One pixel's three samples at a depth.
LvimImage Pixel(int32_t depth, const double (&s)[3]) {
  LvimImage image;
  image.width = image.height = 1;
  image.depth = depth;
  image.pixels.resize(3 * image.bytesPerSample());
  // Samples are given in the units of the depth: 0 to 255, 0 to 32768, or floats with 1.0 as full
  // scale.
  for (int i = 0; i < 3; ++i) {
    uint8_t* p = image.pixels.data() + i * image.bytesPerSample();
    if (depth == 8) {
      *p = uint8_t(s[i]);
    } else if (depth == 16) {
      // Low byte first, so 32768 is stored as 00 80; it fits only because the sample is unsigned.
      p[0] = uint8_t(uint16_t(s[i]));
      p[1] = uint8_t(uint16_t(s[i]) >> 8);
    } else {
      const float f = float(s[i]);
      // Copied as bytes because the buffer holds uint8_t, not floats.
      std::memcpy(p, &f, 4);
    }
  }
  return image;
}

TEST(ChangeDepth, FollowsTheConverterAtTheEdgesOfEachScale) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Values scale by the ratio of the full scales: 128 * 32768 / 255 = 16448.25 gives 16448, and 65
  // * 255 / 32768 = 0.506 gives 1. From floats, exact halves go to the even neighbour, so 1.5 and
  // 2.5 both give 2. Out-of-range floats are clamped and NaN becomes 0.
  const struct {
    int32_t from, to;
    double in[3], out[3];
  } cases[] = {
      {8, 16, {0, 1, 255}, {0, 129, 32768}},          // 128.5 rounds up
      {8, 16, {128, 127, 2}, {16448, 16320, 257}},
      {16, 8, {0, 64, 32768}, {0, 0, 255}},            // 0.498 rounds down
      {16, 8, {65, 16384, 32767}, {1, 128, 255}},      // 127.5 rounds up
      {8, 32, {255, 51, 0}, {1.0f, 51.0f / 255.0f, 0}},
      {16, 32, {16384, 32768, 1}, {0.5f, 1.0f, 1.0f / 32768.0f}},
      {32, 8, {0.5, 0.25, 1.0}, {128, 64, 255}},           // 127.5 to even
      {32, 16, {0.5 / 32768, 1.5 / 32768, 2.5 / 32768}, {0, 2, 2}},   // halves to even
      {32, 8, {nan, -inf, inf}, {0, 0, 255}},
      {32, 16, {0.5, -0.25, 7.0}, {16384, 0, 32768}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to) + ", first " + std::to_string(c.in[0]));
    LvimImage image = Pixel(c.from, c.in);
    ASSERT_TRUE(ChangeDepth(&image, c.to));
    EXPECT_EQ(image.depth, c.to);
    // The expected pixel is built by the same helper, so the comparison is exact to the byte,
    // floats included.
    EXPECT_EQ(image.pixels, Pixel(c.to, c.out).pixels);
  }
}

TEST(ChangeDepth, KeepsTheMaskAndRefusesOtherDepths) {
  LvimImage image = Pixel(8, {10, 20, 30});
  image.mask = {255};
  const std::vector<uint8_t> before = image.pixels;
  // Asking for the depth the image already has succeeds and changes nothing, while a refused depth
  // must leave both depth and pixels as they were.
  EXPECT_TRUE(ChangeDepth(&image, 8));
  EXPECT_EQ(image.pixels, before);
  EXPECT_FALSE(ChangeDepth(&image, 12));
  EXPECT_EQ(image.depth, 8);
  EXPECT_EQ(image.pixels, before);
  ASSERT_TRUE(ChangeDepth(&image, 32));
  // The mask has one byte per pixel at any depth, so it is not rescaled.
  EXPECT_EQ(image.mask, std::vector<uint8_t>{255});
}

}  // namespace
