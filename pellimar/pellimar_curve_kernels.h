// Pellimar's curve on rows of interleaved RGB pixels, as vector kernels
// over an instruction-set policy (the operator's simd_sse2.h and
// simd_avx2.h): kDoubles pixels at a time, one a lane, in double precision
// and in exactly the order of the plain formula, so every pixel gets the
// bits the scalar curve gives it. A row's last pixels run through the same
// kernel with their lanes filled up by the last one.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "kernel_inline.h"
#include "pitypes.h"

// The settings as the curve uses them, widened to double once per call.
struct PellimarCurve {
  double f;              // brightness factor
  double m;              // 1 / WhitePoint^2
  double saturation;
  double desaturation;   // 1 - saturation
  double midtones;
  double contrast;
  double highlights;
  double shadows;
};

// The kernels of one instruction set; `samples` is a multiple of 3.
struct PellimarCurveKernels {
  // 8-bit samples through `table`, the compressed value of each of the 256.
  void (*map8)(uint8* row, size_t samples, const double* table, const PellimarCurve& k);
  // 16-bit samples through `table`, the compressed value of each of the
  // 65536, or computed when there is none (NULL).
  void (*map16)(uint16* row, size_t samples, const double* table, const PellimarCurve& k);
  void (*map32)(float* row, size_t samples, const PellimarCurve& k);
  // The result of each 16-bit sample value 0 .. count - 1 mapped by itself
  // (saturation 1: the mean's share is zero).
  void (*independent16)(const PellimarCurve& k, uint16* out, int32 count);
};

const PellimarCurveKernels& PellimarSse2Kernels();
const PellimarCurveKernels& PellimarAvx2Kernels();

namespace {

constexpr double kPellimarScale16 = 0.00003051850947599719;  // the double nearest 1/32767
constexpr double kPellimarMeanWeight = 0.3333333333333333;
constexpr double kPellimarPivot = 0.5;
// A float sample at or below -1 is read as the nearest float above -1
// (the curve divides by c + 1).
constexpr double kPellimarLowestSample32 = -1.0 + 0x1p-24;

template <typename V>
struct CurveLanes {
  using D = typename V::D;
  D f, m, saturation, desaturation, midtones, contrast, highlights, shadows;
  explicit CurveLanes(const PellimarCurve& k)
      : f(V::SetD(k.f)),
        m(V::SetD(k.m)),
        saturation(V::SetD(k.saturation)),
        desaturation(V::SetD(k.desaturation)),
        midtones(V::SetD(k.midtones)),
        contrast(V::SetD(k.contrast)),
        highlights(V::SetD(k.highlights)),
        shadows(V::SetD(k.shadows)) {}
};

// ((m c + 1) c / (c + 1)) f.
template <typename V>
KERNEL_INLINE typename V::D CompressLanes(const CurveLanes<V>& k, typename V::D c) {
  const typename V::D one = V::SetD(1.0);
  return V::MulD(V::DivD(V::MulD(V::AddD(V::MulD(k.m, c), one), c), V::AddD(c, one)), k.f);
}

// Saturation, midtones, contrast, then highlights or shadows by the side of
// the pivot each channel lies on; g is the pixel's share of its mean.
template <typename V>
KERNEL_INLINE typename V::D AdjustLanes(const CurveLanes<V>& k, typename V::D t, typename V::D g) {
  using D = typename V::D;
  const D pivot = V::SetD(kPellimarPivot);
  const D x = V::AddD(V::AddD(V::MulD(k.saturation, t), g), k.midtones);
  const D y = V::AddD(x, V::MulD(k.contrast, V::SubD(x, pivot)));
  const D above = V::AddD(y, V::MulD(k.highlights, V::SubD(y, pivot)));
  const D below = V::SubD(y, V::MulD(k.shadows, V::SubD(y, pivot)));
  return V::SelectD(V::GreaterEqualD(y, pivot), above, below);
}

template <typename V>
KERNEL_INLINE void MapChannels(const CurveLanes<V>& k, const typename V::D t[3], typename V::D z[3]) {
  const typename V::D mean =
      V::MulD(V::AddD(V::AddD(t[0], t[1]), t[2]), V::SetD(kPellimarMeanWeight));
  const typename V::D g = V::MulD(mean, k.desaturation);
#pragma GCC unroll 3
  for (int ch = 0; ch < 3; ++ch) z[ch] = AdjustLanes<V>(k, t[ch], g);
}

// Integer results: z times full scale, limited to 0..full (NaN to 0) and
// rounded to nearest, halves to even, as they are stored.
template <typename V>
KERNEL_INLINE void LimitToScale(typename V::D z[3], double fullScale) {
  const typename V::D full = V::SetD(fullScale);
#pragma GCC unroll 3
  for (int ch = 0; ch < 3; ++ch) z[ch] = V::MinD(V::MaxD(V::MulD(z[ch], full), V::ZeroD()), full);
}

// Runs block(pixels, n) over blocks of up to kCurveBlock pixels of a row,
// n a multiple of kDoubles; the last pixels go through a copy padded with
// the last one.
constexpr size_t kCurveBlock = 32;

template <typename V, typename Sample, typename Block>
void ForEachPixelBlock(Sample* row, size_t samples, Block block) {
  const size_t pixels = samples / 3;
  const size_t whole = pixels - pixels % V::kDoubles;
  for (size_t i = 0; i < whole; i += kCurveBlock) {
    block(row + 3 * i, whole - i < kCurveBlock ? whole - i : kCurveBlock);
  }
  if (whole < pixels) {
    Sample padded[3 * V::kDoubles];
    for (int p = 0; p < V::kDoubles; ++p) {
      const size_t from = whole + (whole + p < pixels ? p : pixels - 1 - whole);
      for (int ch = 0; ch < 3; ++ch) padded[3 * p + ch] = row[3 * from + ch];
    }
    block(padded, V::kDoubles);
    for (size_t p = 0; whole + p < pixels; ++p) {
      for (int ch = 0; ch < 3; ++ch) row[3 * (whole + p) + ch] = padded[3 * p + ch];
    }
  }
}

// The rest of the curve on a block whose compressed values t are at hand
// in sample order: channel by channel, kDoubles pixels at a time.
template <typename V, typename Sample>
void FinishBlock(const CurveLanes<V>& k, const double* t, Sample* px, size_t n, double fullScale) {
  for (size_t g = 0; g < n; g += V::kDoubles) {
    typename V::D channels[3], z[3];
    V::Deinterleave(V::LoadD(t + 3 * g), V::LoadD(t + 3 * g + V::kDoubles),
                    V::LoadD(t + 3 * g + 2 * V::kDoubles), channels);
    MapChannels<V>(k, channels, z);
    if (fullScale > 0.0) LimitToScale<V>(z, fullScale);
    V::StorePixels(z, px + 3 * g);
  }
}

// A block of integer samples whose compressed values come from a table of
// every sample value.
template <typename V, typename Sample>
void MapBlockThroughTable(const CurveLanes<V>& k, const double* table, Sample* px, size_t n,
                          double fullScale) {
  for (size_t g = 0; g < n; g += V::kDoubles) {
    typename V::D t[3], z[3];
    V::TableChannels(table, px + 3 * g, t);
    MapChannels<V>(k, t, z);
    LimitToScale<V>(z, fullScale);
    V::StorePixels(z, px + 3 * g);
  }
}

template <typename V>
void MapRow8(uint8* row, size_t samples, const double* table, const PellimarCurve& curve) {
  const CurveLanes<V> k(curve);
  ForEachPixelBlock<V>(row, samples, [&](uint8* px, size_t n) {
    MapBlockThroughTable<V>(k, table, px, n, 255.0);
  });
}

// Blocks in two steps when the curve is computed: first every sample's
// compressed value (the division's long wait overlapping across samples),
// then the rest.
template <typename V>
void MapRow16(uint16* row, size_t samples, const double* table, const PellimarCurve& curve) {
  const CurveLanes<V> k(curve);
  ForEachPixelBlock<V>(row, samples, [&](uint16* px, size_t n) {
    if (table) {
      MapBlockThroughTable<V>(k, table, px, n, 32767.0);
      return;
    }
    alignas(32) double t[3 * kCurveBlock];
    for (size_t g = 0; g < n; g += V::kDoubles) {
      typename V::D c[3];
      V::Channels(px + 3 * g, c);
      // Back in sample order for FinishBlock.
      double lanes[3][V::kDoubles];
#pragma GCC unroll 3
      for (int ch = 0; ch < 3; ++ch) {
        V::Lanes(CompressLanes<V>(k, V::MulD(c[ch], V::SetD(kPellimarScale16))), lanes[ch]);
      }
      for (int p = 0; p < V::kDoubles; ++p) {
        for (int ch = 0; ch < 3; ++ch) t[3 * (g + p) + ch] = lanes[ch][p];
      }
    }
    FinishBlock<V>(k, t, px, n, 32767.0);
  });
}

// Float results are stored unlimited, narrowed to single precision. A
// sample at or below -1 is read as the lowest sample: the larger of the
// two (NaN staying NaN). The compressed values stay in sample order: only
// their mean needs the channels apart, and the adjustment of each sample
// takes its pixel's share of the mean brought back to sample order.
template <typename V>
void MapRow32(float* row, size_t samples, const PellimarCurve& curve) {
  const CurveLanes<V> k(curve);
  ForEachPixelBlock<V>(row, samples, [&](float* px, size_t n) {
    alignas(32) double t[3 * kCurveBlock];
    const typename V::D lowest = V::SetD(kPellimarLowestSample32);
    for (size_t i = 0; i < 3 * n; i += V::kDoubles) {
      V::StoreD(t + i, CompressLanes<V>(k, V::MaxD(lowest, V::WidenF(px + i))));
    }
    for (size_t i = 0; i < 3 * n; i += 3 * V::kDoubles) {
      typename V::D s[3], channels[3], g[3];
#pragma GCC unroll 3
      for (int v = 0; v < 3; ++v) s[v] = V::LoadD(t + i + v * V::kDoubles);
      V::Deinterleave(s[0], s[1], s[2], channels);
      const typename V::D mean = V::MulD(V::AddD(V::AddD(channels[0], channels[1]), channels[2]),
                                         V::SetD(kPellimarMeanWeight));
      V::SampleOrder(V::MulD(mean, k.desaturation), g);
#pragma GCC unroll 3
      for (int v = 0; v < 3; ++v) {
        V::NarrowStore(px + i + v * V::kDoubles, AdjustLanes<V>(k, s[v], g[v]));
      }
    }
  });
}

// Four (or two) consecutive values a vector: the values themselves are the
// lanes, so no pixel is formed. Rounding by lrint is the stores' rounding
// (to nearest, halves to even) on values already within 0..32767.
template <typename V>
void IndependentTable16(const PellimarCurve& curve, uint16* out, int32 count) {
  using D = typename V::D;
  const CurveLanes<V> k(curve);
  const D full = V::SetD(32767.0);
  const D step = V::SetD(double(V::kDoubles));
  double first[V::kDoubles];
  for (int p = 0; p < V::kDoubles; ++p) first[p] = p;
  D values = V::FromLanes(first);
  for (int32 s = 0; s < count; s += V::kDoubles, values = V::AddD(values, step)) {
    const D z = AdjustLanes<V>(k, CompressLanes<V>(k, V::MulD(values, V::SetD(kPellimarScale16))),
                               V::ZeroD());
    double lanes[V::kDoubles];
    V::Lanes(V::MinD(V::MaxD(V::MulD(z, full), V::ZeroD()), full), lanes);
    for (int p = 0; p < V::kDoubles && s + p < count; ++p) out[s + p] = uint16(std::lrint(lanes[p]));
  }
}

// The kernel set of one instruction-set policy.
template <typename V>
PellimarCurveKernels CurveKernelsFor() {
  return {MapRow8<V>, MapRow16<V>, MapRow32<V>, IndependentTable16<V>};
}

}  // namespace
