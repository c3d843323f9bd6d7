// The per-pixel passes of Tovric's operator as vector kernels over an
// instruction-set policy (simd_sse2.h, simd_avx2.h): the statistics of a
// row of pixels, and the mapping of a row. They run kDoubles pixels at a time,
// one pixel a lane, in double precision and in exactly the order of the
// plain formula; a row's last pixels run through the same kernel with their
// lanes filled up, so every pixel gets the same bits wherever it lies.
#pragma once

#include <cstdint>
#include <cstring>

#include "kernel_inline.h"
#include "mapping_constants.h"
#include "operator_math_kernels.h"
#include "pitypes.h"

namespace {

constexpr double kThird = 1.0 / 3.0;
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = 1.0 / 180.0;

// The three depths: the working value of a sample (the sample times the
// scale, or the float itself) and the output rule.
struct Depth8 {
  using Sample = uint8;
  static constexpr bool kInteger = true;
  static constexpr bool kScaled = true;
  static constexpr double kScale = 1.0 / 255.0;
  static constexpr double kFull = 255.0;
};

struct Depth16 {
  using Sample = uint16;
  static constexpr bool kInteger = true;
  static constexpr bool kScaled = true;
  // Full scale is 32767; a host sample of 32768 reads slightly above 1.
  static constexpr double kScale = 1.0 / 32767.0;
  static constexpr double kFull = 32767.0;
};

struct Depth32 {
  using Sample = float;
  static constexpr bool kInteger = false;
  static constexpr bool kScaled = false;
  static constexpr double kScale = 1.0;
  static constexpr double kFull = 1.0;
};

// The working values of kDoubles pixels, one vector per channel.
template <typename V, typename Depth>
KERNEL_INLINE void LoadPixels(const typename Depth::Sample* px, typename V::D c[3]) {
  V::Channels(px, c);
  if (Depth::kScaled) {
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) c[k] = V::MulD(c[k], V::SetD(Depth::kScale));
  }
}

// Y = ((c0 + c2) + c1) x 1/3: the order of the statistics (and of the
// edge map and the distances from the mean).
template <typename V>
KERNEL_INLINE typename V::D StatisticsLuminance(const typename V::D c[3]) {
  return V::MulD(V::AddD(V::AddD(c[0], c[2]), c[1]), V::SetD(kThird));
}

// Calls out(first pixel, lanes, Y) for the Y of each lane group of a row,
// in order;
// the last pixels go through a copy padded with the last one, and only
// their own lanes are to be written.
template <typename V, typename Depth, typename Out>
void ForEachLuminance(const typename Depth::Sample* px, int32 count, Out out) {
  using Sample = typename Depth::Sample;
  int32 i = 0;
  typename V::D c[3];
  for (; i + V::kDoubles <= count; i += V::kDoubles) {
    LoadPixels<V, Depth>(px + 3 * i, c);
    out(i, V::kDoubles, StatisticsLuminance<V>(c));
  }
  if (i < count) {
    Sample padded[3 * V::kDoubles];
    for (int p = 0; p < V::kDoubles; ++p) {
      const int32 from = i + (p < count - i ? p : count - i - 1);
      for (int k = 0; k < 3; ++k) padded[3 * p + k] = px[3 * from + k];
    }
    LoadPixels<V, Depth>(padded, c);
    out(i, int(count - i), StatisticsLuminance<V>(c));
  }
}

template <typename V>
void StoreLanes(double* out, int lanes, typename V::D v) {
  if (lanes == V::kDoubles) {
    V::StoreD(out, v);
    return;
  }
  double all[V::kDoubles];
  V::Lanes(v, all);
  for (int p = 0; p < lanes; ++p) out[p] = all[p];
}

template <typename V>
void StoreLanes(float* out, int lanes, typename V::D v) {
  if (lanes == V::kDoubles) {
    V::NarrowStore(out, v);
    return;
  }
  float all[V::kDoubles];
  V::NarrowStore(all, v);
  for (int p = 0; p < lanes; ++p) out[p] = all[p];
}

// The statistics of a row. The sum is one long chain of dependent
// additions in buffer order; the lanes' other work runs beside it. The
// extremes are kept per lane and met at the end: the largest and smallest
// of a set of values do not depend on the order they are looked at in
// (NaN is never taken, as in the plain comparisons; only the sign of a
// zero minimum could differ, and the minimum is only ever added to the
// maximum, which is never below +0).
template <typename V, typename Depth>
void StatisticsRow(const typename Depth::Sample* px, int32 count, float* single,
                   LuminanceStatistics& stats) {
  using D = typename V::D;
  double sum = stats.sum;
  D maximum = V::SetD(stats.maximum);
  D minimum = V::SetD(stats.minimum);
  ForEachLuminance<V, Depth>(px, count, [&](int32 i, int lanes, D y) {
    StoreLanes<V>(single + i, lanes, y);
    double values[V::kDoubles];
    V::Lanes(y, values);
    for (int p = 0; p < lanes; ++p) sum = sum + values[p];
    // Lanes beyond the row repeat its last pixel, which changes no extreme.
    maximum = V::MaxD(y, maximum);
    minimum = V::MinD(y, minimum);
  });
  double lanesMax[V::kDoubles], lanesMin[V::kDoubles];
  V::Lanes(maximum, lanesMax);
  V::Lanes(minimum, lanesMin);
  for (int p = 0; p < V::kDoubles; ++p) {
    if (lanesMax[p] > stats.maximum) stats.maximum = lanesMax[p];
    if (lanesMin[p] < stats.minimum) stats.minimum = lanesMin[p];
  }
  stats.sum = sum;
}

// The results of kDoubles pixels by the depth's rule, ready to store:
// integers full at or above full scale, rounded (halves to even) above 0,
// else 0 (NaN too); floats 1 at or above 1, themselves above 0, else 0.
// Both as min(max(t, 0), full): the maximum takes 0 wherever t is not
// above 0 (NaN included, -0 too), the minimum full wherever the rest is not
// below it, and rounding what lies between gives what rounding t gives
// (an integer sample then takes the nearest integer, halves to even, when
// it is stored).
template <typename V, typename Depth>
KERNEL_INLINE typename V::D Limited(typename V::D v) {
  using D = typename V::D;
  const D full = V::SetD(Depth::kFull);
  const D t = Depth::kInteger ? V::MulD(v, full) : v;
  return V::MinD(V::MaxD(t, V::ZeroD()), full);
}

template <typename V, typename Depth>
KERNEL_INLINE void StoreResults(const typename V::D v[3], typename Depth::Sample* px) {
  const typename V::D limited[3] = {Limited<V, Depth>(v[0]), Limited<V, Depth>(v[1]),
                                    Limited<V, Depth>(v[2])};
  V::StorePixels(limited, px);
}

// Pixels mapped in blocks, in four steps each, every step over the whole
// block: the working values, the exponential's argument and the local
// gain; the exponential and C; the mix and the adjustments; the stores.
// A pixel's chain of dependent operations is long (the sine, the
// exponential, two divisions); cut into steps, and the first two steps
// again into loops of their own around the sine and the exponential, many
// pixels' chains are in flight at once instead of one after the other.
constexpr int32 kBlockPixels = 32;

// The per-call values, each in all lanes, formed once per row.
template <typename V>
struct alignas(32) MappingLanes {
  using D = typename V::D;
  D invMax, negInvMax, K, L, d, strength, oneMinusStrength, strengthPlus2;
  D saturation, oneMinusSaturation, adaptation, edgeWeight, highlightGain, shadowGain;
  D midtones, contrast, F, mean, oneMinusMean;
  typename V::H meanSingle;

  explicit MappingLanes(const MappingConstants& k)
      : invMax(V::SetD(k.invMax)),
        negInvMax(V::SetD(k.negInvMax)),
        K(V::SetD(k.K)),
        L(V::SetD(k.L)),
        d(V::SetD(k.d)),
        strength(V::SetD(k.strength)),
        oneMinusStrength(V::SetD(k.oneMinusStrength)),
        strengthPlus2(V::SetD(k.strengthPlus2)),
        saturation(V::SetD(k.saturation)),
        oneMinusSaturation(V::SetD(k.oneMinusSaturation)),
        adaptation(V::SetD(k.adaptation)),
        edgeWeight(V::SetD(k.edgeWeight)),
        highlightGain(V::SetD(k.highlightGain)),
        shadowGain(V::SetD(k.shadowGain)),
        midtones(V::SetD(k.midtones)),
        contrast(V::SetD(k.contrast)),
        F(V::SetD(k.F)),
        mean(V::SetD(k.mean)),
        oneMinusMean(V::SetD(k.oneMinusMean)),
        meanSingle(V::SetH(k.meanSingle)) {}
};

template <typename V>
struct alignas(32) BlockValues {
  double c[3][kBlockPixels];
  double E[kBlockPixels];     // the exponential's argument
  double B[kBlockPixels];     // the local gain
  double C[kBlockPixels];     // ((1 - E) d) / (strength + 2)
  double v[3][kBlockPixels];  // the results
};

// The pieces of C as a function of the pixel's Yb, shared by the direct
// path and the gain table: the exponential's argument, then C from E.
template <typename V>
KERNEL_INLINE typename V::D SineArgument(typename V::D Yb, const MappingLanes<V>& k) {
  return V::MulD(V::MulD(V::MulD(Yb, k.invMax), V::SetD(kPi)), V::SetD(kDegree));
}

template <typename V>
KERNEL_INLINE typename V::D ExponentFromSineArgument(typename V::D theta, const MappingLanes<V>& k) {
  const typename V::D sigma = SinKernel<V>(theta);
  return V::MulD(V::MulD(V::AddD(sigma, k.K), k.L), k.negInvMax);
}

template <typename V>
KERNEL_INLINE typename V::D ExponentArgument(typename V::D Yb, const MappingLanes<V>& k) {
  return ExponentFromSineArgument<V>(SineArgument<V>(Yb, k), k);
}

template <typename V>
KERNEL_INLINE typename V::D GainFromExponential(typename V::D E, const MappingLanes<V>& k) {
  return V::DivD(V::MulD(V::SubD(V::SetD(1.0), E), k.d), k.strengthPlus2);
}

template <typename V>
KERNEL_INLINE typename V::D LocalGain(const float* edge, const float* blurred,
                                      const MappingLanes<V>& k) {
  const typename V::D level = V::AddD(
      V::MulD(V::MulD(V::WidenF(edge), k.adaptation), k.edgeWeight), V::WidenF(blurred));
  return V::AddD(V::DivD(k.strength, level), k.oneMinusStrength);
}

// Yb = ((c2 + c1) + c0) x 1/3: the mapping's own order.
template <typename V>
KERNEL_INLINE typename V::D MappingLuminance(const typename V::D c[3]) {
  return V::MulD(V::AddD(V::AddD(c[2], c[1]), c[0]), V::SetD(kThird));
}

// Step one: working values, the exponential's argument and the local gain
// B. Each of the first two steps has one of the two divisions, whose unit
// works beside the step's other operations.
template <typename V, typename Depth>
void ArgumentsOfBlock(const typename Depth::Sample* px, int32 n, const float* edge,
                      const float* blurred, const MappingLanes<V>& k, BlockValues<V>& b) {
  using D = typename V::D;
  for (int32 g = 0; g < n; g += V::kDoubles) {
    V::StoreD(b.B + g, LocalGain<V>(edge + g, blurred + g, k));
    D c[3];
    LoadPixels<V, Depth>(px + 3 * g, c);
#pragma GCC unroll 3
    for (int ch = 0; ch < 3; ++ch) V::StoreD(b.c[ch] + g, c[ch]);
    V::StoreD(b.E + g, SineArgument<V>(MappingLuminance<V>(c), k));
  }
  for (int32 g = 0; g < n; g += V::kDoubles) {
    V::StoreD(b.E + g, ExponentFromSineArgument<V>(V::LoadD(b.E + g), k));
  }
}

// Step two: E and C = ((1 - E) d) / (strength + 2).
template <typename V>
void GainsOfBlock(int32 n, const MappingLanes<V>& k, BlockValues<V>& b) {
  for (int32 g = 0; g < n; g += V::kDoubles) V::StoreD(b.C + g, ExpKernel<V>(V::LoadD(b.E + g)));
  for (int32 g = 0; g < n; g += V::kDoubles) {
    V::StoreD(b.C + g, GainFromExponential<V>(V::LoadD(b.C + g), k));
  }
}

// Integer samples: C depends on the pixel only through Yb, and Yb lies
// within a few places of the value the channel sum S gives by itself,
// (S x scale) x 1/3 (the channels are scaled and added one by one, each
// step rounding). The gain table holds C for the kGainCandidates doubles
// around that value for every S up to the table's end, each computed by
// the very operations of the direct path; a pixel looks its C up by S and
// by how many places its own Yb lies from S's value. Where any pixel of a
// group falls outside the table, the group takes the direct path.
inline int64_t DoubleBits(double v) {
  int64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

inline double DoubleFromBits(int64_t bits) {
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

template <typename V, typename Depth>
KERNEL_INLINE typename V::D SumValue(typename V::D sum) {
  return V::MulD(V::MulD(sum, V::SetD(Depth::kScale)), V::SetD(kThird));
}

template <typename V, typename Depth>
void BuildGainTable(const MappingConstants& constants, int32 sums, double* table) {
  const MappingLanes<V> k(constants);
  const int64_t entries = int64_t(sums) * kGainCandidates;
  double candidates[V::kDoubles];
  for (int64_t e = 0; e < entries; e += V::kDoubles) {
    for (int p = 0; p < V::kDoubles; ++p) {
      const int64_t entry = e + p < entries ? e + p : entries - 1;
      const double sum = double(entry / kGainCandidates);
      double value[V::kDoubles];
      V::Lanes(SumValue<V, Depth>(V::SetD(sum)), value);
      candidates[p] = DoubleFromBits(DoubleBits(value[0]) + entry % kGainCandidates - kGainCentre);
    }
    const typename V::D Yb = V::FromLanes(candidates);
    double C[V::kDoubles];
    V::Lanes(GainFromExponential<V>(ExpKernel<V>(ExponentArgument<V>(Yb, k)), k), C);
    for (int p = 0; p < V::kDoubles && e + p < entries; ++p) table[e + p] = C[p];
  }
}

// Step one and two through the table.
template <typename V, typename Depth>
void TableGainsOfBlock(const typename Depth::Sample* px, int32 n, const float* edge,
                       const float* blurred, const MappingLanes<V>& k, const double* table,
                       int32 sums, BlockValues<V>& b) {
  using D = typename V::D;
  for (int32 g = 0; g < n; g += V::kDoubles) {
    V::StoreD(b.B + g, LocalGain<V>(edge + g, blurred + g, k));
    D raw[3], c[3];
    V::Channels(px + 3 * g, raw);
#pragma GCC unroll 3
    for (int ch = 0; ch < 3; ++ch) {
      c[ch] = V::MulD(raw[ch], V::SetD(Depth::kScale));
      V::StoreD(b.c[ch] + g, c[ch]);
    }
    const D Yb = MappingLuminance<V>(c);
    const D sum = V::AddD(V::AddD(raw[0], raw[1]), raw[2]);
    int32_t entries[V::kDoubles];
    const bool found = V::GainEntries(Yb, SumValue<V, Depth>(sum), sum, sums, kGainCandidates,
                                      kGainCentre, entries);
    V::StoreD(b.C + g, found ? V::LoadEntries(table, entries)
                             : GainFromExponential<V>(ExpKernel<V>(ExponentArgument<V>(Yb, k)), k));
  }
}

// Step three: the saturation mix, the distances from the mean and the
// adjustments. fY is the pixel's luminance Y (the statistics' order) in
// single precision: the distances from the mean take the single-precision
// value of max(Y, Ymean) and min(Y, Ymean), which, rounding being
// monotonic, are the larger and the smaller of the two values already
// rounded (NaN, as Y never compares greater, giving the mean's).
template <typename V>
void ResultsOfBlock(int32 n, const float* fY, const MappingLanes<V>& k, BlockValues<V>& b) {
  using D = typename V::D;
  for (int32 g = 0; g < n; g += V::kDoubles) {
    const D B = V::LoadD(b.B + g);
    const D C = V::LoadD(b.C + g);
    D x[3];
#pragma GCC unroll 3
    for (int ch = 0; ch < 3; ++ch) x[ch] = V::MulD(V::MulD(V::LoadD(b.c[ch] + g), B), C);
    const D M = V::MulD(V::MulD(V::AddD(V::AddD(x[2], x[1]), x[0]), V::SetD(kThird)),
                        k.oneMinusSaturation);
    const typename V::H luminance = V::LoadH(fY + g);
    const typename V::H mean = k.meanSingle;
    const D above = V::WidenH(V::MaxH(luminance, mean));
    const D below = V::WidenH(V::MinH(luminance, mean));
    const D excess = V::RoundToFloat(V::SubD(above, k.mean));
    const D deficit =
        V::RoundToFloat(V::SubD(V::SubD(V::SetD(1.0), below), k.oneMinusMean));
    const D A =
        V::SubD(V::MulD(excess, k.highlightGain), V::MulD(deficit, k.shadowGain));
#pragma GCC unroll 3
    for (int ch = 0; ch < 3; ++ch) {
      const D o = V::MulD(V::AddD(V::AddD(V::AddD(V::MulD(x[ch], k.saturation), M), A),
                                  k.midtones),
                          k.F);
      V::StoreD(b.v[ch] + g, V::AddD(o, V::MulD(V::SubD(o, V::SetD(0.5)), k.contrast)));
    }
  }
}

// Step four: the stores.
template <typename V, typename Depth>
void StoreBlock(typename Depth::Sample* px, int32 n, const BlockValues<V>& b) {
  for (int32 g = 0; g < n; g += V::kDoubles) {
    const typename V::D v[3] = {V::LoadD(b.v[0] + g), V::LoadD(b.v[1] + g), V::LoadD(b.v[2] + g)};
    StoreResults<V, Depth>(v, px + 3 * g);
  }
}

template <typename V, typename Depth>
void MapPixels(typename Depth::Sample* px, int32 n, const float* fY, const float* edge,
               const float* blurred, const MappingLanes<V>& k, const MappingConstants& constants) {
  BlockValues<V> b;
  if (Depth::kInteger && constants.gainTable) {
    TableGainsOfBlock<V, Depth>(px, n, edge, blurred, k, constants.gainTable,
                                constants.gainTableSums, b);
  } else {
    ArgumentsOfBlock<V, Depth>(px, n, edge, blurred, k, b);
    GainsOfBlock<V>(n, k, b);
  }
  ResultsOfBlock<V>(n, fY, k, b);
  StoreBlock<V, Depth>(px, n, b);
}

template <typename V, typename Depth>
void MapRow(typename Depth::Sample* px, int32 count, const float* fY, const float* edge,
            const float* blurred, const MappingConstants& constants) {
  using Sample = typename Depth::Sample;
  const MappingLanes<V> k(constants);
  const int32 whole = count - count % V::kDoubles;
  for (int32 i = 0; i < whole; i += kBlockPixels) {
    const int32 n = whole - i < kBlockPixels ? whole - i : kBlockPixels;
    MapPixels<V, Depth>(px + 3 * i, n, fY + i, edge + i, blurred + i, k, constants);
  }
  if (whole < count) {
    // The last pixels with their lanes filled up by the last one.
    Sample samples[3 * V::kDoubles];
    float luminance[V::kDoubles], edges[V::kDoubles], levels[V::kDoubles];
    for (int p = 0; p < V::kDoubles; ++p) {
      const int32 from = whole + (p < count - whole ? p : count - whole - 1);
      for (int ch = 0; ch < 3; ++ch) samples[3 * p + ch] = px[3 * from + ch];
      luminance[p] = fY[from];
      edges[p] = edge[from];
      levels[p] = blurred[from];
    }
    MapPixels<V, Depth>(samples, V::kDoubles, luminance, edges, levels, k, constants);
    for (int p = 0; whole + p < count; ++p) {
      for (int ch = 0; ch < 3; ++ch) px[3 * (whole + p) + ch] = samples[3 * p + ch];
    }
  }
}

}  // namespace
