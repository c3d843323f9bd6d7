// The operator's own sine and exponential against the C library's: never
// more than one unit in the last place apart (their one freedom), on the
// ranges the mapping pass gives them and beyond, and the same special
// values (zeros keep their sign, infinities and NaN come through).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "operator_math.h"

namespace {

// Distance in units in the last place between two finite doubles.
uint64_t UlpDistance(double a, double b) {
  int64_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  if (x < 0) x = INT64_MIN - x;
  if (y < 0) y = INT64_MIN - y;
  return x > y ? uint64_t(x) - uint64_t(y) : uint64_t(y) - uint64_t(x);
}

void ExpectWithinOneUlp(double mine, double library, double x) {
  if (std::isnan(library)) {
    EXPECT_TRUE(std::isnan(mine)) << x;
  } else if (std::isinf(library) || library == 0.0) {
    EXPECT_EQ(std::memcmp(&mine, &library, sizeof mine), 0) << x << ": " << mine << " " << library;
  } else {
    EXPECT_LE(UlpDistance(mine, library), 1u) << x << ": " << mine << " " << library;
  }
}

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(OperatorMath, SineWithinTheLastPlace) {
  std::mt19937_64 random(1);
  // The mapping pass's angles lie in 0..pi/180; a little beyond, both signs.
  std::uniform_real_distribution<double> angle(-0.02, 0.02);
  for (int i = 0; i < 200000; ++i) {
    const double x = angle(random);
    ExpectWithinOneUlp(OperatorSin(x), std::sin(x), x);
  }
  for (const double x : {0.0, -0.0, 1e-300, -4.9e-324, 1e-8, 0.017453292519943295, 0.02,
                         0.0200001, -0.5, 3.0, 1e6, 1e300, kInf, -kInf, kNaN}) {
    ExpectWithinOneUlp(OperatorSin(x), std::sin(x), x);
  }
}

TEST(OperatorMath, ExponentialWithinTheLastPlace) {
  std::mt19937_64 random(2);
  // The mapping pass's exponents: mostly a little below zero; the whole
  // range where the result stays normal, and beyond.
  std::uniform_real_distribution<double> near(-3.0, 0.5), wide(-708.0, 708.0);
  for (int i = 0; i < 200000; ++i) {
    const double x = i % 2 ? near(random) : wide(random);
    ExpectWithinOneUlp(OperatorExp(x), std::exp(x), x);
  }
  for (const double x : {0.0, -0.0, 1e-300, -1e-18, 0x1p-53, -708.0, 708.0, -708.5, 709.7, 709.8,
                         -745.0, -746.0, -1e6, 1e6, kInf, -kInf, kNaN}) {
    ExpectWithinOneUlp(OperatorExp(x), std::exp(x), x);
  }
}

}  // namespace
