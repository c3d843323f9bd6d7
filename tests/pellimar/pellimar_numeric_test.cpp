/*
 * Checks a Bessel function summed as a series and a weight that falls off with distance, each
 * against a small table that includes edge inputs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "pellimar_numeric.h"

namespace {

TEST(PellimarNumericTest, BesselI0FollowsItsSeries) {
  struct Case {
    double x, expected;
  };
  // The function is even, so -1 and 1 share a value.
  const Case cases[] = {{0.0, 1.0},
                        {1.0, 1.2660658777520084},
                        {-1.0, 1.2660658777520084},
                        {2.0, 2.2795853023360673},
                        {10.0, 2815.716628466254}};
  // The series stops at a relative term of 1e-9.
  for (const Case& c : cases) EXPECT_NEAR(BesselI0(c.x), c.expected, c.expected * 1e-8) << c.x;

  // Arguments whose value overflows or is undefined still end the series.
  EXPECT_EQ(BesselI0(1e6), std::numeric_limits<double>::infinity());
  EXPECT_EQ(BesselI0(std::numeric_limits<double>::infinity()),
            std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(BesselI0(std::nan(""))));
}

TEST(PellimarNumericTest, RadialWeightFallsToZeroAtTheRadius) {
  struct Case {
    double x, y, r, expected;
  };
  // The weight is 1 - (x² + y²) / r²: for 3, 4 and radius 10 that is 1 - 25 / 100 = 0.75. Radius 0
  // gives 0 even at the centre.
  const Case cases[] = {{0, 0, 2, 1.0},  {3, 4, 10, 0.75}, {-3, 4, 10, 0.75}, {6, 8, 10, 0.0},
                        {7, 8, 10, 0.0}, {1, 0, 0, 0.0},   {0, 0, 0, 0.0}};
  for (const Case& c : cases)
    EXPECT_EQ(RadialWeight(c.x, c.y, c.r), c.expected) << c.x << ", " << c.y << ", " << c.r;
}

}  // namespace
