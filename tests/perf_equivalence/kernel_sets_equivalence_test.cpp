// The wider kernels against the baseline ones, bit for bit: every row
// kernel of the neighbourhood passes, the per-pixel kernels of Tovric's
// operator at each depth, and Pellimar's curve kernels, on rows of every
// length up to a few vectors and at every combination of plane edges. The
// operators' end-to-end comparisons run whichever set this processor
// takes; these make sure the other set gives the same bits. Skipped where
// the processor has no AVX2.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "equivalence_fixture.h"
#include "operator_kernels.h"
#include "pellimar_curve_kernels.h"
#include "random_images.h"

namespace {

// GTEST_SKIP in SetUp also keeps the test body from running, so without AVX2 these tests never
// call a wide kernel and its instructions are never executed.
class KernelSetsEquivalence : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Avx2Usable()) GTEST_SKIP() << "no AVX2 here";
  }
};

// Holds count cells plus one neighbour at each end, so callers pass data() + 1 as the start of the
// span. Values run past both ends of 0..1. From count 6 up, row[3], which is cell 2 of the span,
// is NaN; the test's three rows all have it in that column, so both sets must treat a NaN
// neighbour alike.
std::vector<float> RandomRow(int count, std::mt19937& random) {
  std::vector<float> row(static_cast<size_t>(count) + 2);
  for (float& v : row) v = std::uniform_real_distribution<float>(-0.5f, 1.5f)(random);
  if (count > 5) row[3] = std::numeric_limits<float>::quiet_NaN();
  return row;
}

TEST_F(KernelSetsEquivalence, RowKernelsAgree) {
  const OperatorKernels& narrow = Sse2Kernels();
  const OperatorKernels& wide = Avx2Kernels();
  const struct {
    const char* name;
    RowKernel narrow, wide;
  } kernels[] = {{"smooth", narrow.smooth, wide.smooth},
                 {"average quartered", narrow.averageQuartered, wide.averageQuartered},
                 {"average last", narrow.averageLast, wide.averageLast},
                 {"edge", narrow.edge, wide.edge},
                 {"max", narrow.max3x3, wide.max3x3},
                 {"min", narrow.min3x3, wide.min3x3}};
  std::mt19937 random(5);
  for (const auto& k : kernels) {
    // An AVX2 register holds eight floats, so 1..40 covers rows shorter than one vector, every
    // remainder from 0 to 7 and up to five full vectors.
    for (int count = 1; count <= 40; ++count) {
      for (int edges = 0; edges < 4; ++edges) {
        SCOPED_TRACE(testing::Message() << k.name << " count " << count << " edges " << edges);
        // Each row has a neighbour cell before and after the span.
        const std::vector<float> above = RandomRow(count, random), row = RandomRow(count, random),
                                 below = RandomRow(count, random);
        std::vector<float> a(count), b(count);
        // Bit 0 is the left edge and bit 1 the right: edges 2 gives left false and right true.
        const bool left = edges & 1, right = edges & 2;
        k.narrow(above.data() + 1, row.data() + 1, below.data() + 1, a.data(), count, left, right);
        k.wide(above.data() + 1, row.data() + 1, below.data() + 1, b.data(), count, left, right);
        EXPECT_EQ(FirstDifference(a, b), "");
      }
    }
  }
}

// Fields that depend on another are computed from it, not drawn, so the set stays consistent. The
// lower bounds keep divisors away from zero: maximum is at least 0.2, so invMax is at most 5.
// Draws come in a fixed order from the caller's generator, so adding one shifts all the values
// after it.
MappingConstants RandomConstants(std::mt19937& random) {
  auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  MappingConstants k;
  const double maximum = u(0.2, 3.0);
  k.invMax = 1.0 / maximum;
  k.negInvMax = -1.0 / maximum;
  k.K = u(0.5, 2.0);
  k.L = u(0.0, 2.0);
  k.d = u(1.0, 11.0);
  k.strength = u(0.0, 1.0);
  k.oneMinusStrength = 1.0 - k.strength;
  k.strengthPlus2 = k.strength + 2.0;
  k.saturation = u(0.0, 1.5);
  k.oneMinusSaturation = 1.0 - k.saturation;
  k.adaptation = u(0.0, 1.0);
  k.edgeWeight = 0.2;
  k.highlightGain = u(-5.0, 10.0);
  k.shadowGain = u(-3.0, 3.0);
  k.midtones = u(-0.3, 0.3);
  k.contrast = u(-1.0, 1.0);
  // Strength 0 gives 1 / (2 x 4) = 0.125, strength 1 gives 1 / (3 x 4), about 0.083.
  k.F = 1.0 / (k.strengthPlus2 * 4.0);
  k.mean = u(0.05, 1.0);
  k.oneMinusMean = 1.0 - k.mean;
  k.meanSingle = static_cast<float>(k.mean);
  return k;
}

// Checks the two stages in turn: statistics over the interleaved image, then map, which works in
// place and so gets a copy of the image for each set. Edge and blurred values are random rather
// than the output of the neighbourhood passes, so only the per-pixel kernels are under test.
template <typename Sample>
void ExpectPixelKernelsAgree(const PixelKernels<Sample>& narrow, const PixelKernels<Sample>& wide,
                             const std::vector<Sample>& image, std::mt19937& random) {
  const int32 count = static_cast<int32>(image.size() / 3);
  std::vector<float> singleA(count), singleB(count);
  LuminanceStatistics a, b;
  narrow.statistics(image.data(), count, singleA.data(), a);
  wide.statistics(image.data(), count, singleB.data(), b);
  EXPECT_EQ(FirstDifference(singleA, singleB), "");
  // Compared with no tolerance: a kernel that adds in another grouping fails here as soon as the
  // rounding differs.
  EXPECT_EQ(a.sum, b.sum);
  EXPECT_EQ(a.maximum, b.maximum);
  EXPECT_EQ(a.minimum, b.minimum);
  std::vector<float> edge(count), blurred(count);
  for (int32 i = 0; i < count; ++i) {
    edge[i] = std::uniform_real_distribution<float>(-0.2f, 1.0f)(random);
    blurred[i] = std::uniform_real_distribution<float>(0.0f, 1.2f)(random);
  }
  if (count > 3) blurred[2] = 0.0f;  // no gain there: an infinite or undefined one
  const MappingConstants k = RandomConstants(random);
  std::vector<Sample> mappedA = image, mappedB = image;
  narrow.map(mappedA.data(), count, singleA.data(), edge.data(), blurred.data(), k);
  // Both sets map from singleA, so a difference in the statistics stage can't show up again as a
  // mapping difference.
  wide.map(mappedB.data(), count, singleA.data(), edge.data(), blurred.data(), k);
  EXPECT_EQ(FirstDifference(mappedA, mappedB), "");
}

TEST_F(KernelSetsEquivalence, PixelKernelsAgreeAtEveryDepth) {
  std::mt19937 random(6);
  // Odd counts are never a multiple of a vector's lane count, so a tail always remains: 75 is nine
  // groups of eight and 3 over.
  for (int32 count = 1; count <= 75; count += 2) {
    SCOPED_TRACE(count);
    ExpectPixelKernelsAgree(Sse2Kernels().pixels8, Avx2Kernels().pixels8,
                            RandomImage8(count, 1, ImageKind::Noise, uint32_t(count)), random);
    ExpectPixelKernelsAgree(Sse2Kernels().pixels16, Avx2Kernels().pixels16,
                            RandomImage16(count, 1, ImageKind::Noise, uint32_t(count)), random);
    ExpectPixelKernelsAgree(Sse2Kernels().pixels32, Avx2Kernels().pixels32,
                            RandomImage32(count, 1, ImageKind::Extremes, uint32_t(count)), random);
  }
}

// The 8-bit gain table: both sets build the same table, and mapping
// through it gives what the direct path gives.
TEST_F(KernelSetsEquivalence, GainTableAgreesWithTheDirectPath) {
  std::mt19937 random(7);
  // Three 8-bit samples add up to 0..765, which makes 766 possible sums; the table has
  // kGainCandidates entries for each.
  const int32 sums = 3 * 255 + 1;
  for (int trial = 0; trial < 4; ++trial) {
    MappingConstants k = RandomConstants(random);
    std::vector<double> narrowTable(size_t(sums) * kGainCandidates), wideTable(narrowTable.size());
    // The table depends on k, so it is rebuilt for each trial's constants and must be used with
    // that same k below.
    Sse2Kernels().pixels8.gainTable(k, sums, narrowTable.data());
    Avx2Kernels().pixels8.gainTable(k, sums, wideTable.data());
    EXPECT_EQ(FirstDifference(narrowTable, wideTable), "");
    for (int32 count = 1; count <= 75; count += 6) {
      SCOPED_TRACE(testing::Message() << "trial " << trial << ", " << count << " pixels");
      const std::vector<uint8> image = RandomImage8(count, 1, ImageKind::Noise, uint32_t(count));
      std::vector<float> single(count), edge(count), blurred(count);
      LuminanceStatistics stats;
      Sse2Kernels().pixels8.statistics(image.data(), count, single.data(), stats);
      for (int32 i = 0; i < count; ++i) {
        edge[i] = std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
        // Blurred starts at 0.05, so the zero that the per-pixel test plants doesn't occur here.
        blurred[i] = std::uniform_real_distribution<float>(0.05f, 1.2f)(random);
      }
      std::vector<uint8> direct = image, narrow = image, wide = image;
      // The null pointer selects the direct path. It must be cleared for every count, because k
      // still holds the table from the previous one and the reference would otherwise be made
      // through the table as well.
      k.gainTable = nullptr;
      Sse2Kernels().pixels8.map(direct.data(), count, single.data(), edge.data(), blurred.data(), k);
      k.gainTable = narrowTable.data();
      k.gainTableSums = sums;
      Sse2Kernels().pixels8.map(narrow.data(), count, single.data(), edge.data(), blurred.data(), k);
      // The wide set reads the table the narrow set built, and its result is held against the
      // narrow direct path, so this crosses both the sets and the paths.
      Avx2Kernels().pixels8.map(wide.data(), count, single.data(), edge.data(), blurred.data(), k);
      EXPECT_EQ(FirstDifference(narrow, direct), "");
      EXPECT_EQ(FirstDifference(wide, direct), "");
    }
  }
}

TEST_F(KernelSetsEquivalence, PellimarCurveKernelsAgree) {
  const PellimarCurveKernels& narrow = PellimarSse2Kernels();
  const PellimarCurveKernels& wide = PellimarAvx2Kernels();
  std::mt19937 random(7);
  auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  std::vector<double> table8(256), table16(65536);
  for (int pixels = 1; pixels <= 30; ++pixels) {
    SCOPED_TRACE(pixels);
    PellimarCurve k;
    k.f = u(0.0, 3.0);
    k.m = 1e-40;
    k.saturation = u(0.0, 2.0);
    // Saturation above 1 makes this negative: 1.5 gives -0.5.
    k.desaturation = 1.0 - k.saturation;
    k.midtones = u(-0.5, 0.5);
    k.contrast = u(-1.0, 1.0);
    k.highlights = u(-1.0, 1.0);
    k.shadows = u(-1.0, 1.0);
    for (size_t s = 0; s < table8.size(); ++s) table8[s] = u(0.0, 2.0);
    // Only every 97th entry is redrawn, 676 of the 65536; the others keep the 0.0 they were
    // constructed with.
    for (size_t s = 0; s < table16.size(); s += 97) table16[s] = u(0.0, 2.0);
    // These kernels count samples, not pixels: 30 pixels are 90 samples.
    const size_t samples = static_cast<size_t>(pixels) * 3;
    std::vector<uint8> b8 = RandomImage8(pixels, 1, ImageKind::Noise, 1), w8 = b8;
    narrow.map8(b8.data(), samples, table8.data(), k);
    wide.map8(w8.data(), samples, table8.data(), k);
    EXPECT_EQ(FirstDifference(b8, w8), "");
    // map16 takes a null table as well as a filled one, so each row goes through both cases,
    // starting from the same image.
    const double* const tables16[] = {nullptr, table16.data()};
    for (const double* table : tables16) {
      std::vector<uint16> b16 = RandomImage16(pixels, 1, ImageKind::Noise, 2), w16 = b16;
      narrow.map16(b16.data(), samples, table, k);
      wide.map16(w16.data(), samples, table, k);
      EXPECT_EQ(FirstDifference(b16, w16), "");
    }
    std::vector<float> b32 = RandomImage32(pixels, 1, ImageKind::Extremes, 3), w32 = b32;
    narrow.map32(b32.data(), samples, k);
    wide.map32(w32.data(), samples, k);
    EXPECT_EQ(FirstDifference(b32, w32), "");
    // Lengths 1001 to 1030 vary the tail left after the last full vector.
    std::vector<uint16> narrowTable(1000 + pixels), wideTable(narrowTable.size());
    narrow.independent16(k, narrowTable.data(), int32(narrowTable.size()));
    wide.independent16(k, wideTable.data(), int32(wideTable.size()));
    EXPECT_EQ(FirstDifference(narrowTable, wideTable), "");
  }
}

}  // namespace
