// The multi-scale blur: decimation and replication geometry, the weights
// of its two kinds of passes, the pass counts and planes too small for a
// grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "luminance_blur.h"

namespace {

class BlurTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRadius_ = gBlurRadius;
    savedRecursed_ = gBlurRecursed;
  }
  void TearDown() override {
    gBlurRadius = savedRadius_;
    gBlurRecursed = savedRecursed_;
  }
  // Runs the blur with the given radius and recursion flag.
  static std::vector<float> Blur(std::vector<float> plane, int32 width, int32 height,
                                 int32 radius, int32 recursed) {
    gBlurRadius = radius;
    gBlurRecursed = recursed;
    BlurLuminance(width, height, 1, plane.data());
    return plane;
  }
  int32 savedRadius_ = 0, savedRecursed_ = 0;
};

std::vector<float> Numbered(int32 width, int32 height) {
  std::vector<float> p(static_cast<size_t>(width) * height);
  for (int32 r = 0; r < height; ++r)
    for (int32 c = 0; c < width; ++c) p[r * width + c] = static_cast<float>(r * 1000 + c);
  return p;
}

}  // namespace

// Radius 0 and the flag clear: a grid of the plane's 4x4 blocks, a grid of
// the grid's, replicated back; every 16x16 block carries the value at its
// top-left corner, and the last blocks also cover the leftover rows and
// columns. The flag is left at 1.
TEST_F(BlurTest, TwoLevelReplicationAtRadiusZero) {
  const struct {
    int32 width, height;
  } sizes[] = {{16, 16}, {40, 37}, {50, 48}, {64, 20}};
  for (const auto& s : sizes) {
    const std::vector<float> out = Blur(Numbered(s.width, s.height), s.width, s.height, 0, 0);
    EXPECT_EQ(gBlurRecursed, 1);
    const int32 gw = s.width / 4, gh = s.height / 4;
    const int32 gw2 = gw / 4, gh2 = gh / 4;
    for (int32 r = 0; r < s.height; ++r) {
      for (int32 c = 0; c < s.width; ++c) {
        const int32 sr = 16 * std::min(std::min(r / 4, gh - 1) / 4, gh2 - 1);
        const int32 sc = 16 * std::min(std::min(c / 4, gw - 1) / 4, gw2 - 1);
        ASSERT_EQ(out[r * s.width + c], static_cast<float>(sr * 1000 + sc))
            << s.width << "x" << s.height << " at " << r << "," << c;
      }
    }
  }
}

// 21 x 18 gives a 5 x 4 grid: the last grid column fills columns 16..20,
// the last grid row rows 12..17, and the leftover cells are never read,
// even where their index is a multiple of 4 (column 20, row 16).
TEST_F(BlurTest, OneLevelGridOf21By18) {
  std::vector<float> in = Numbered(21, 18);
  for (int32 r = 0; r < 18; ++r) in[r * 21 + 20] = -1.0f;
  for (int32 c = 0; c < 21; ++c) in[16 * 21 + c] = in[17 * 21 + c] = -1.0f;
  const std::vector<float> out = Blur(in, 21, 18, 0, 1);
  for (int32 r = 0; r < 18; ++r) {
    for (int32 c = 0; c < 21; ++c) {
      const int32 sr = 4 * std::min(r / 4, 3), sc = 4 * std::min(c / 4, 4);
      ASSERT_EQ(out[r * 21 + c], static_cast<float>(sr * 1000 + sc)) << r << "," << c;
    }
  }
}

// Radius 1: two smoothing passes, no averaging. A single 1 in the grid's
// centre cell: the cell keeps 1/2 and gives each neighbour 1/8 per pass,
// and the second pass reads the first one's whole result.
TEST_F(BlurTest, SmoothingPassWeights) {
  std::vector<float> in(20 * 20, 0.0f);
  in[8 * 20 + 8] = 1.0f;   // grid cell (2, 2)
  in[9 * 20 + 9] = 50.0f;  // not a block's top-left value: never read
  const std::vector<float> out = Blur(in, 20, 20, 1, 1);
  auto expected = [](int32 l, int32 m) {
    const int32 dl = std::abs(l - 2), dm = std::abs(m - 2);
    if (dl + dm == 0) return 0.3125f;
    if (dl + dm == 1) return 0.125f;
    if (dl == 1 && dm == 1) return 0.03125f;
    if (dl + dm == 2) return 0.015625f;
    return 0.0f;
  };
  for (int32 r = 0; r < 20; ++r)
    for (int32 c = 0; c < 20; ++c)
      ASSERT_EQ(out[r * 20 + c], expected(r / 4, c / 4)) << r << "," << c;
}

// An 8 x 4 plane is a 2 x 1 grid [0, 1]. 2 x radius smoothing passes take
// the pair to (1 -+ 0.75^passes) / 2; then radius / 2 averaging passes take
// the mean of the four neighbours at full size, without the cell itself.
TEST_F(BlurTest, AveragingPassesAfterReplication) {
  std::vector<float> in(8 * 4, 0.0f);
  for (int32 r = 0; r < 4; ++r)
    for (int32 c = 4; c < 8; ++c) in[r * 8 + c] = 1.0f;
  auto row = [](int32 radius) {
    const int passes = radius > 0 ? 2 * radius : 0;
    const double spread = std::pow(0.75, passes);
    const double A = (1 - spread) / 2, B = (1 + spread) / 2;
    std::vector<double> v = {A, A, A, A, B, B, B, B};
    for (int p = 0; p < (radius > 0 ? radius / 2 : 0); ++p) {
      std::vector<double> next(8);
      for (int c = 0; c < 8; ++c) {
        // Above and below are the cell itself: every row is the same.
        next[c] = (v[std::max(c - 1, 0)] + v[std::min(c + 1, 7)] + 2 * v[c]) / 4;
      }
      v = next;
    }
    return v;
  };
  for (int32 radius : {-5, 0, 2, 3, 4}) {
    const std::vector<float> out = Blur(in, 8, 4, radius, 1);
    const std::vector<double> want = row(radius);
    for (int32 r = 0; r < 4; ++r)
      for (int32 c = 0; c < 8; ++c)
        ASSERT_EQ(out[r * 8 + c], static_cast<float>(want[c])) << radius << " " << r << "," << c;
  }
}

TEST_F(BlurTest, ConstantPlaneStaysConstant) {
  const std::vector<float> half = Blur(std::vector<float>(70 * 45, 0.5f), 70, 45, 28, 0);
  EXPECT_EQ(half, std::vector<float>(70 * 45, 0.5f));
  for (float v : Blur(std::vector<float>(70 * 45, 0.3f), 70, 45, 28, 0)) {
    ASSERT_NEAR(v, 0.3f, 1e-6f);
  }
}

// Below 16 (or 4 on the coarser level) a grid side would be 0; the blur
// still returns the plane, smoothed, finite and within the input's range,
// without reading outside it.
TEST_F(BlurTest, PlanesTooSmallForTheGrid) {
  const struct {
    int32 width, height;
  } sizes[] = {{1, 1}, {3, 200}, {200, 3}, {15, 15}, {2, 17}, {16, 3}, {4, 4}, {17, 64}};
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (const auto& s : sizes) {
    for (int32 recursed : {0, 1}) {
      std::vector<float> in(static_cast<size_t>(s.width) * s.height);
      for (float& v : in) v = unit(random);
      const auto range = std::minmax_element(in.begin(), in.end());
      const std::vector<float> out = Blur(in, s.width, s.height, 28, recursed);
      ASSERT_EQ(out.size(), in.size());
      for (float v : out) {
        ASSERT_TRUE(std::isfinite(v)) << s.width << "x" << s.height;
        ASSERT_GE(v, *range.first - 1e-6f) << s.width << "x" << s.height;
        ASSERT_LE(v, *range.second + 1e-6f) << s.width << "x" << s.height;
      }
      const std::vector<float> flat(in.size(), 0.5f);
      EXPECT_EQ(Blur(flat, s.width, s.height, 28, recursed), flat) << s.width << "x" << s.height;
    }
  }
}
