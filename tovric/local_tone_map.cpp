#include "local_tone_map.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "dialog_progress.h"
#include "gamma_stage.h"
#include "half_size.h"
#include "luminance_blur.h"
#include "operator_kernels.h"
#include "pass_chain.h"
#include "plugin_globals.h"
#include "preview_switch.h"
#include "working_memory.h"

// The operator in two passes over the image. The first gathers the
// luminance statistics, the luminance in single precision and the blur's
// grid; the blur then runs on the grid. The second pass maps the image in
// vertical strips, row by row: the blur's full-size passes and the edge
// map's three filters run as chains (pass_chain.h) a few rows ahead of the
// mapping, and the distances from the mean are worked out where they are
// used, so no blurred or edge plane exists. Every value is formed as the
// plain formula forms it, in the same order and precision.

namespace {

// The three depths differ in the weight of the edge map, the progress
// steps and their kernels (the input scale and the output rule).
// kGainSums: the channel sums the gain table covers (the host's range).
struct Depth8 {
  using Sample = uint8;
  static constexpr double kEdgeWeight = 0.2f;  // this depth's 0.2 is single precision
  static constexpr bool kReportsSteps = true;
  static constexpr int32 kGainSums = 3 * 255 + 1;
  static const PixelKernels<Sample>& Kernels() { return ActiveKernels().pixels8; }
};

struct Depth16 {
  using Sample = uint16;
  static constexpr double kEdgeWeight = 0.2;
  static constexpr bool kReportsSteps = false;
  static constexpr int32 kGainSums = 0;  // a table of all sums would not pay
  static const PixelKernels<Sample>& Kernels() { return ActiveKernels().pixels16; }
};

struct Depth32 {
  using Sample = float;
  static constexpr double kEdgeWeight = 0.2;
  static constexpr bool kReportsSteps = false;
  static constexpr int32 kGainSums = 0;
  static const PixelKernels<Sample>& Kernels() { return ActiveKernels().pixels32; }
};

// The radius setting as a pass count, truncated toward zero. A value that no
// int32 holds (or NaN, from a damaged record) gives what the processor's
// own conversion gives, the most negative int32, so it makes no passes.
// Above the dialog's range end (radius 1, 108 passes) the count stays at
// 108: only a damaged record holds more, and the passes grow with the
// value, so a radius of a million would keep the host busy for hours.
constexpr int32 kMaxBlurRadius = 108;

int32 BlurRadiusFor(float radius) {
  const double v = radius * 100.0 + 8.0;
  if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
  if (v > kMaxBlurRadius) return kMaxBlurRadius;
  return static_cast<int32>(v);
}

void ClearHistogram() {
  for (uint32& counter : gHistogram) counter = 0;
}

// The edge map's three filters, in this order.
constexpr int kEdgePasses = 3;

// At half size the operator's buffer is a half-size image of its own: its
// rows are taken from the host's full-size image as the statistics are
// gathered, and the results go straight back over the host's image,
// expanded, span by span as they are mapped. The host's sampled rows are
// read once, and its image is written once, only after every allocation.
template <typename Sample>
struct HalfSizeHost {
  Sample* image;
  size_t rowStride;
  int32 width, height;  // full size
};

constexpr uint64_t kPixelsPerGainEntry = 8;

// All working memory of a call, taken before the image is touched: the
// luminance Y in single precision, the blur's grids and chains, the edge
// chain's rings, and a row of each chain's output.
struct Workspace {
  static constexpr size_t kRowAlign = 4;
  WorkingArray<float> luminance;
  // Rows of Y start at whole vectors of four floats, so that the vector
  // loads and stores of the passes are never split across cache lines.
  float* luminanceRows = nullptr;
  size_t luminanceStride = 0;
  LuminanceBlur blur;
  WorkingArray<float> edgeChain;
  WorkingArray<float> blurredRow, edgeRow;
  WorkingArray<double> gainTable;
  int32 gainSums = 0;

  // The gain table of integer samples, where the image has enough pixels
  // for it to pay: each entry costs about what a pixel's C costs.
  bool AllocateGainTable(int32 width, int32 height, int32 sums) {
    const uint64_t entries = static_cast<uint64_t>(sums) * kGainCandidates;
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (sums <= 0 || pixels < kPixelsPerGainEntry * entries) return true;
    gainTable = AllocateWorkingArray<double>(entries);
    gainSums = sums;
    return static_cast<bool>(gainTable);
  }

  bool Allocate(int32 width, int32 height, int32 radius) {
    const uint64_t w = static_cast<uint64_t>(width);
    const uint64_t stride = (w + kRowAlign - 1) / kRowAlign * kRowAlign;
    luminance = AllocateWorkingArray<float>(stride * static_cast<uint64_t>(height) + kRowAlign - 1);
    luminanceStride = static_cast<size_t>(stride);
    if (luminance) luminanceRows = AlignedFloats(luminance.get(), kRowAlign);
    // The edge chain follows the blur's strips, which are never wider than
    // the plane.
    edgeChain = AllocateWorkingArray<float>(ChainScratchFloats(ChainPlan{kEdgePasses, width}));
    blurredRow = AllocateWorkingArray<float>(w);
    edgeRow = AllocateWorkingArray<float>(w);
    return luminance && edgeChain && blurredRow && edgeRow && blur.Allocate(width, height, radius);
  }

  float* LuminanceRow(int32 row) const {
    return luminanceRows + static_cast<size_t>(row) * luminanceStride;
  }
};

// Per-call values of the settings, in double precision: every float field
// is widened before it meets a constant, so strength + 2 is 2.8000000119...
struct Settings {
  double luminosity, saturation, strength, adaptation, contrast, midtones;
  double L, d, highlightGain, shadowGain;

  explicit Settings(const ParameterRecord& p)
      : luminosity(p.luminosity),
        saturation(p.saturation),
        strength(p.strength),
        adaptation(p.adaptation),
        contrast(p.contrast),
        midtones(p.midtones) {
    L = luminosity + 1.0;
    d = 1.0;
    if (L > 0.0) d = 1.0 + L * 5.0;
    if (L < 0.0) d = (L + 2.0) * 0.5;
    highlightGain = static_cast<double>(p.highlights) * 20.0 + 1.0;
    shadowGain = 1.0 - static_cast<double>(p.shadows) * 5.0;
  }
};

using Statistics = LuminanceStatistics;

size_t PackedRow(int32 width) { return static_cast<size_t>(width > 0 ? width : 0) * 3; }

template <typename Sample>
Sample* RowOf(Sample* rgb, size_t rowStride, int32 row) {
  return rgb + static_cast<size_t>(row) * rowStride;
}

// The statistics pass: the extremes and the sum of Y in buffer order (the
// sum in exactly this order, unrounded), Y in single precision, and the
// blur's grid, that Y of every fourth pixel of every fourth row.
// The gamma stage runs here too, on each row just before its statistics,
// so that the image is read and written once for both.
template <typename D>
Statistics GatherStatistics(typename D::Sample* rgb, int32 width, int32 height, size_t rowStride,
                            const GammaStage<typename D::Sample>& gamma,
                            const HalfSizeHost<typename D::Sample>* host, Workspace& work) {
  Statistics stats;
  float* grid = work.blur.Grid();
  const int32 gridWidth = work.blur.GridWidth();
  const size_t rowSamples = static_cast<size_t>(width) * 3;
  for (int32 r = 0; r < height; ++r) {
    float* single = work.LuminanceRow(r);
    typename D::Sample* row = RowOf(rgb, rowStride, r);
    if (host) HalveSpan(host->image, host->rowStride, r, 0, width, row);
    gamma.ApplyRow(row, rowSamples);
    D::Kernels().statistics(row, width, single, stats);
    if (r % 4 == 0 && r / 4 < work.blur.GridHeight()) {
      float* cells = grid + static_cast<size_t>(r / 4) * static_cast<size_t>(gridWidth);
      for (int32 m = 0; m < gridWidth; ++m) cells[m] = single[4 * m];
    }
  }
  return stats;
}

// The edge map's input, a row at a time: Y with a floor of 0.0001. The
// floor is chosen where Y < 0.0001 in double precision; as rounding is
// monotonic, that is where the single-precision Y is below the
// single-precision 0.0001, or equal to it (then either is that value): the
// larger of the two, NaN staying NaN.
class EdgeMapSource : public RowSource {
 public:
  explicit EdgeMapSource(const Workspace& work) : work_(work) {}

  void Fill(int32 row, int32 first, int32 count, float* out) override {
    const float* single = work_.LuminanceRow(row) + first;
    // maxps(a, b) is a > b ? a : b, lane by lane: the same choice.
    const __m128 floor = _mm_set1_ps(kFloor);
    int32 c = 0;
    for (; c + 4 <= count; c += 4) _mm_storeu_ps(out + c, _mm_max_ps(floor, _mm_loadu_ps(single + c)));
    for (; c < count; ++c) out[c] = kFloor > single[c] ? kFloor : single[c];
  }

 private:
  static constexpr float kFloor = 0.0001f;
  const Workspace& work_;
};

MappingConstants MappingConstantsFor(const Settings& s, const Statistics& stats, double mean,
                                     double K, double edgeWeight) {
  MappingConstants k;
  k.invMax = 1.0 / stats.maximum;
  k.negInvMax = -1.0 / stats.maximum;
  k.K = K;
  k.L = s.L;
  k.d = s.d;
  k.strength = s.strength;
  k.oneMinusStrength = 1.0 - s.strength;
  k.strengthPlus2 = s.strength + 2.0;
  k.saturation = s.saturation;
  k.oneMinusSaturation = 1.0 - s.saturation;
  k.adaptation = s.adaptation;
  k.edgeWeight = edgeWeight;
  k.highlightGain = s.highlightGain;
  k.shadowGain = s.shadowGain;
  k.midtones = s.midtones;
  k.contrast = s.contrast;
  k.F = 1.0 / (k.strengthPlus2 * 4.0);
  k.mean = mean;
  k.oneMinusMean = 1.0 - mean;
  k.meanSingle = static_cast<float>(mean);
  return k;
}

// The mapping pass, strip by strip and row by row, with the blur's last
// chain and the edge map's chain a few rows ahead.
template <typename D>
void MapImage(typename D::Sample* rgb, int32 width, int32 height, size_t rowStride,
              const HalfSizeHost<typename D::Sample>* host, Workspace& work,
              const MappingConstants& k) {
  const OperatorKernels& kernels = ActiveKernels();
  const RowKernel filters[kEdgePasses] = {kernels.edge, kernels.max3x3, kernels.min3x3};
  AveragingChains& blurred = work.blur.FullSize();
  EdgeMapSource source(work);
  float* const blurredRow = work.blurredRow.get();
  float* const edgeRow = work.edgeRow.get();
  for (int32 first = 0; first < width; first += blurred.StripWidth()) {
    const int32 end = std::min(width, first + blurred.StripWidth());
    blurred.BeginStrip(first, end);
    PassChain edgeMap(source, filters, kEdgePasses, width, height, first, end,
                      work.edgeChain.get());
    for (int32 r = 0; r < height; ++r) {
      blurred.RowInto(r, blurredRow);
      edgeMap.RowInto(r, edgeRow);
      typename D::Sample* px = RowOf(rgb, rowStride, r) + 3 * static_cast<size_t>(first);
      D::Kernels().map(px, end - first, work.LuminanceRow(r) + first, edgeRow, blurredRow,
                       k);
      if (host) {
        ExpandSpanInto(host->width, host->height, host->image, host->rowStride, r, first, end, px);
      }
    }
  }
  if (host) FinishExpansion();
}

template <typename D>
bool RunToneMap(typename D::Sample* rgb, int32 width, int32 height, size_t rowStride,
                bool writeResults, const HalfSizeHost<typename D::Sample>* host = nullptr) {
  ClearHistogram();
  if (!gParameters) return false;
  const ParameterRecord& parameters = *gParameters;
  const bool hasPixels = width > 0 && height > 0;
  if (hasPixels && !rgb) return false;
  Workspace work;
  const int32 radius = BlurRadiusFor(parameters.radius);
  if (hasPixels && !(work.Allocate(width, height, radius) &&
                     work.AllocateGainTable(width, height, D::kGainSums))) {
    return false;
  }

  GammaStage<typename D::Sample> gamma;
  if (!gamma.Prepare(parameters.gamma)) return false;
  const Settings s(parameters);
  gBlurRadius = radius;

  // Without results to write, nothing after the gamma stage can be seen
  // but the module state and the progress reports.
  if (!hasPixels || !writeResults) {
    gamma.ApplyRows(rgb, width, height, rowStride);
    if (D::kReportsSteps) SetDialogProgress(40);
    gBlurRecursed = hasPixels ? 1 : 0;
    if (D::kReportsSteps) SetDialogProgress(50);
    SetDialogProgress(100);
    return true;
  }

  const Statistics stats =
      GatherStatistics<D>(rgb, width, height, rowStride, gamma, host, work);
  if (D::kReportsSteps) SetDialogProgress(40);

  const double pixels = static_cast<double>(width) * static_cast<double>(height);
  const double mean = stats.sum / pixels;
  gBlurRecursed = 0;
  const double K = ((stats.maximum + stats.minimum) * 0.5) / mean;
  work.blur.Prepare(1);
  if (D::kReportsSteps) SetDialogProgress(50);

  MappingConstants k = MappingConstantsFor(s, stats, mean, K, D::kEdgeWeight);
  if (work.gainTable) {
    D::Kernels().gainTable(k, work.gainSums, work.gainTable.get());
    k.gainTable = work.gainTable.get();
    k.gainTableSums = work.gainSums;
  }
  MapImage<D>(rgb, width, height, rowStride, host, work, k);
  SetDialogProgress(100);
  return true;
}

bool Writes() { return gShowProcessed == 1; }

}  // namespace

uint8 ClampToByte(double t) {
  if (t >= 255.0) return 255;
  if (t > 0.0) return static_cast<uint8>(std::lrint(t));
  return 0;
}

uint16 ClampTo15Bit(double t) {
  if (t >= 32767.0) return 32767;
  if (t > 0.0) return static_cast<uint16>(std::lrint(t));
  return 0;
}

void ToneMap8(int32 width, int32 height, uint8* rgb) {
  RunToneMap<Depth8>(rgb, width, height, PackedRow(width), Writes());
}

void ToneMap16(int32 width, int32 height, uint16* rgb) {
  RunToneMap<Depth16>(rgb, width, height, PackedRow(width), Writes());
}

void ToneMap32(int32 width, int32 height, float* rgb) {
  RunToneMap<Depth32>(rgb, width, height, PackedRow(width), Writes());
}

bool ToneMapImage(uint8* rgb, int32 width, int32 height, size_t rowStride) {
  return RunToneMap<Depth8>(rgb, width, height, rowStride, true);
}

bool ToneMapImage(uint16* rgb, int32 width, int32 height, size_t rowStride) {
  return RunToneMap<Depth16>(rgb, width, height, rowStride, true);
}

bool ToneMapImage(float* rgb, int32 width, int32 height, size_t rowStride) {
  return RunToneMap<Depth32>(rgb, width, height, rowStride, true);
}

namespace {

template <typename D>
bool RunAtHalfSize(typename D::Sample* image, int32 width, int32 height, size_t rowStride) {
  using Sample = typename D::Sample;
  const int32 halfWidth = width / 2, halfHeight = height / 2;
  if (!gParameters || halfWidth <= 0 || halfHeight <= 0 || !image) return false;
  WorkingArray<Sample> stored = AllocateWorkingArray<Sample>(
      static_cast<uint64_t>(halfWidth) * static_cast<uint64_t>(halfHeight) * 3);
  if (!stored) return false;
  const HalfSizeHost<Sample> host{image, rowStride, width, height};
  return RunToneMap<D>(stored.get(), halfWidth, halfHeight, PackedRow(halfWidth), true, &host);
}

}  // namespace

bool ToneMapImageAtHalfSize(uint8* image, int32 width, int32 height, size_t rowStride) {
  return RunAtHalfSize<Depth8>(image, width, height, rowStride);
}

bool ToneMapImageAtHalfSize(uint16* image, int32 width, int32 height, size_t rowStride) {
  return RunAtHalfSize<Depth16>(image, width, height, rowStride);
}

bool ToneMapImageAtHalfSize(float* image, int32 width, int32 height, size_t rowStride) {
  return RunAtHalfSize<Depth32>(image, width, height, rowStride);
}
