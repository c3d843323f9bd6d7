// The edge filter, the 3x3 maximum and minimum and the squared box blur.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "neighbourhood_filters.h"

namespace {

using Plane = std::vector<float>;

Plane Make(int32 width, int32 height, float (*value)(int32 r, int32 c)) {
  Plane p(static_cast<size_t>(width) * height);
  for (int32 r = 0; r < height; ++r)
    for (int32 c = 0; c < width; ++c) p[r * width + c] = value(r, c);
  return p;
}

Plane Filtered(void (*filter)(int32, int32, float*), Plane p, int32 width, int32 height) {
  filter(width, height, p.data());
  return p;
}

}  // namespace

// Three terms: left, below, above; no right-hand term. A neighbour outside
// the plane is the cell itself, so its term is 0.
TEST(EdgeFilter, SumsDifferencesToLeftBelowAndAbove) {
  const int32 w = 6, h = 5;
  const Plane constant = Filtered(EdgeFilter, Plane(w * h, 0.7f), w, h);
  EXPECT_EQ(constant, Plane(w * h, 0.0f));

  const Plane byColumn = Make(w, h, [](int32, int32 c) { return float(c); });
  const Plane byRow = Make(w, h, [](int32 r, int32) { return float(r); });
  const Plane columns = Filtered(EdgeFilter, byColumn, w, h);
  const Plane rows = Filtered(EdgeFilter, byRow, w, h);
  for (int32 r = 0; r < h; ++r) {
    for (int32 c = 0; c < w; ++c) {
      EXPECT_EQ(columns[r * w + c], c == 0 ? 0.0f : -1.0f) << r << "," << c;
      // Below adds +1 except on the bottom row, above adds -1 except on top.
      const float want = r == 0 ? 1.0f : (r == h - 1 ? -1.0f : 0.0f);
      EXPECT_EQ(rows[r * w + c], want) << r << "," << c;
    }
  }
}

// Single precision in the order left, below, above: for the centre cell
// below, 1 + 1e-8 rounds to 1 before -1 comes in, so the sum is exactly 0
// (another order would leave 1e-8).
TEST(EdgeFilter, SumsInTheOrderLeftBelowAbove) {
  Plane p = {0.0f, -1.0f,  //
             1.0f, 0.0f,   //
             0.0f, 1e-8f};
  EdgeFilter(2, 3, p.data());
  EXPECT_EQ(p[1 * 2 + 1], 0.0f);
}

TEST(MaxFilter3x3, NeverBelowZeroAndSpreadsPeaks) {
  const struct {
    int32 width, height, peakRow, peakColumn;
  } cases[] = {{5, 5, 2, 2}, {5, 4, 0, 0}, {4, 3, 2, 3}, {1, 1, 0, 0}, {2, 1, 0, 1}};
  for (const auto& k : cases) {
    const size_t n = static_cast<size_t>(k.width) * k.height;
    EXPECT_EQ(Filtered(MaxFilter3x3, Plane(n, -0.5f), k.width, k.height), Plane(n, 0.0f));
    Plane p(n, 0.0f);
    p[k.peakRow * k.width + k.peakColumn] = 1.0f;
    const Plane out = Filtered(MaxFilter3x3, p, k.width, k.height);
    for (int32 r = 0; r < k.height; ++r)
      for (int32 c = 0; c < k.width; ++c) {
        const bool near = std::abs(r - k.peakRow) <= 1 && std::abs(c - k.peakColumn) <= 1;
        EXPECT_EQ(out[r * k.width + c], near ? 1.0f : 0.0f) << r << "," << c;
      }
  }
}

// Border cells are computed like the interior, with clamped neighbours, so
// every cell holds a defined value, never above 1.
TEST(MinFilter3x3, NeverAboveOneAndSpreadsHoles) {
  const struct {
    int32 width, height, holeRow, holeColumn;
  } cases[] = {{5, 5, 2, 2}, {5, 4, 0, 0}, {4, 3, 2, 3}, {1, 1, 0, 0}, {2, 2, 1, 0}};
  for (const auto& k : cases) {
    const size_t n = static_cast<size_t>(k.width) * k.height;
    EXPECT_EQ(Filtered(MinFilter3x3, Plane(n, 2.0f), k.width, k.height), Plane(n, 1.0f));
    Plane p(n, 0.5f);
    p[k.holeRow * k.width + k.holeColumn] = 0.0f;
    const Plane out = Filtered(MinFilter3x3, p, k.width, k.height);
    for (int32 r = 0; r < k.height; ++r)
      for (int32 c = 0; c < k.width; ++c) {
        const bool near = std::abs(r - k.holeRow) <= 1 && std::abs(c - k.holeColumn) <= 1;
        EXPECT_EQ(out[r * k.width + c], near ? 0.0f : 0.5f) << r << "," << c;
      }
  }
}

// Each filter reads only the plane as it was on entry: a chain of values
// does not run along a row within one call.
TEST(NeighbourhoodFilters, ReadTheEntryStateOnly) {
  Plane ramp = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
  EXPECT_EQ(Filtered(MaxFilter3x3, ramp, 5, 1), (Plane{0.2f, 0.3f, 0.4f, 0.5f, 0.5f}));
  EXPECT_EQ(Filtered(MinFilter3x3, ramp, 5, 1), (Plane{0.1f, 0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST(BoxBlurSquared, MeansThenSquares) {
  // Radius 0: the square of every value; radius below 0: zeros.
  EXPECT_EQ(Filtered([](int32 w, int32 h, float* p) { BoxBlurSquared(w, h, 0, p); },
                     Plane{0.5f, -2.0f, 3.0f}, 3, 1),
            (Plane{0.25f, 4.0f, 9.0f}));
  EXPECT_EQ(Filtered([](int32 w, int32 h, float* p) { BoxBlurSquared(w, h, -1, p); },
                     Plane{0.5f, -2.0f, 3.0f}, 3, 1),
            Plane(3, 0.0f));
  // Radius 1 on a row of three: clamped means (1+1+4)/3, (1+4+7)/3,
  // (4+7+7)/3, then squared.
  const Plane out = Filtered([](int32 w, int32 h, float* p) { BoxBlurSquared(w, h, 1, p); },
                             Plane{1.0f, 4.0f, 7.0f}, 3, 1);
  EXPECT_EQ(out, (Plane{4.0f, 16.0f, 36.0f}));
}
