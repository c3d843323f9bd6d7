// Reference copy for the equivalence tests: Tovric's operator as first written,
// in its straightforward form, kept unchanged (in namespace reference) so
// that the fast code can be compared with it bit for bit.
#include "reference_local_tone_map.h"

#include <cmath>
#include <cstdint>

#include "dialog_progress.h"
#include "reference_gamma_stage.h"
#include "reference_luminance_blur.h"
#include "reference_math.h"
#include "reference_neighbourhood_filters.h"
#include "plugin_globals.h"
#include "preview_switch.h"
#include "reference_working_memory.h"

namespace reference {

namespace {

constexpr double kThird = 1.0 / 3.0;
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = 1.0 / 180.0;
constexpr double kLuminanceFloor = 0.0001;  // the comparison is in double precision
constexpr float kStoredLuminanceFloor = 0.0001f;

// The three depths differ in the input scale, the weight of the edge map,
// the progress steps and the output conversion.
struct Depth8 {
  using Sample = uint8;
  static constexpr double kEdgeWeight = 0.2f;  // this depth's 0.2 is single precision
  static constexpr bool kReportsSteps = true;
  static double Working(Sample s) { return s * (1.0 / 255.0); }
  static Sample Output(double v) { return ClampToByte(v * 255.0); }
};

struct Depth16 {
  using Sample = uint16;
  static constexpr double kEdgeWeight = 0.2;
  static constexpr bool kReportsSteps = false;
  // Full scale is 32767; a host sample of 32768 reads slightly above 1.
  static double Working(Sample s) { return s * (1.0 / 32767.0); }
  static Sample Output(double v) { return ClampTo15Bit(v * 32767.0); }
};

struct Depth32 {
  using Sample = float;
  static constexpr double kEdgeWeight = 0.2;
  static constexpr bool kReportsSteps = false;
  static double Working(Sample s) { return s; }
  static Sample Output(double v) {
    if (v >= 1.0) return 1.0f;
    if (v > 0.0) return static_cast<float>(v);
    return 0.0f;
  }
};

// The radius setting as a pass count, truncated toward zero. A value that no
// int32 holds (or NaN, from a damaged record) gives what the processor's
// own conversion gives, the most negative int32, so it makes no passes.
// Above the dialog's range end (radius 1, 108 passes) the count stays at
// 108, as mended in the operator since: only a damaged record holds more,
// and a radius of a million would keep the host busy for hours.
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

// The four planes of the operator plus the blur's and filters' scratch,
// all taken before anything is written.
struct Workspace {
  WorkingArray<float> highlightExcess, shadowDeficit, blurredLuminance, edgeMap;
  WorkingArray<float> full, grid0, grid1, inner0, inner1;

  bool Allocate(int32 width, int32 height) {
    const uint64_t n = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    const BlurScratchSize blur = BlurScratchSizeFor(width, height);
    highlightExcess = AllocateWorkingArray<float>(n);
    shadowDeficit = AllocateWorkingArray<float>(n);
    blurredLuminance = AllocateWorkingArray<float>(n);
    edgeMap = AllocateWorkingArray<float>(n);
    full = AllocateWorkingArray<float>(blur.plane);
    grid0 = AllocateWorkingArray<float>(blur.grid);
    grid1 = AllocateWorkingArray<float>(blur.grid);
    inner0 = AllocateWorkingArray<float>(blur.innerGrid);
    inner1 = AllocateWorkingArray<float>(blur.innerGrid);
    return highlightExcess && shadowDeficit && blurredLuminance && edgeMap && full && grid0 &&
           grid1 && inner0 && inner1;
  }

  BlurScratch Blur() const {
    return BlurScratch{full.get(), {grid0.get(), grid1.get()}, {inner0.get(), inner1.get()}};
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

struct Statistics {
  double maximum = 0.0;
  double minimum = 1e20;
  double sum = 0.0;
};

// Visits the pixels in buffer order: visit(pixel index, first sample).
template <typename Sample, typename Visit>
void ForEachPixel(Sample* rgb, int32 width, int32 height, size_t rowStride, Visit visit) {
  size_t i = 0;
  for (int32 r = 0; r < height; ++r) {
    Sample* s = rgb + static_cast<size_t>(r) * rowStride;
    for (int32 c = 0; c < width; ++c, ++i, s += 3) visit(i, s);
  }
}

template <typename D>
bool RunToneMap(typename D::Sample* rgb, int32 width, int32 height, size_t rowStride,
                bool writeResults) {
  using Sample = typename D::Sample;
  ClearHistogram();
  if (!gParameters) return false;
  const ParameterRecord& parameters = *gParameters;
  const bool hasPixels = width > 0 && height > 0;
  if (hasPixels && !rgb) return false;
  Workspace work;
  if (hasPixels && !work.Allocate(width, height)) return false;

  const Settings s(parameters);
  gBlurRadius = BlurRadiusFor(parameters.radius);
  if (!GammaCorrectRows(rgb, width, height, rowStride, parameters.gamma)) return false;

  float* const blurred = work.blurredLuminance.get();
  float* edge = work.edgeMap.get();
  float* const excess = work.highlightExcess.get();
  float* const deficit = work.shadowDeficit.get();

  // Statistics: Y summed as (c0 + c2) + c1; the extremes and the sum keep
  // unrounded doubles.
  Statistics stats;
  if (hasPixels) {
    ForEachPixel(rgb, width, height, rowStride, [&](size_t i, const Sample* px) {
      const double Y = ((D::Working(px[0]) + D::Working(px[2])) + D::Working(px[1])) * kThird;
      blurred[i] = static_cast<float>(Y);
      edge[i] = Y < kLuminanceFloor ? kStoredLuminanceFloor : static_cast<float>(Y);
      if (Y > stats.maximum) stats.maximum = Y;
      if (Y < stats.minimum) stats.minimum = Y;
      stats.sum = stats.sum + Y;
    });
  }
  if (D::kReportsSteps) SetDialogProgress(40);

  const double pixels = static_cast<double>(width) * static_cast<double>(height);
  const double mean = stats.sum / pixels;
  gBlurRecursed = 0;
  const double K = ((stats.maximum + stats.minimum) * 0.5) / mean;
  if (hasPixels) BlurLuminanceWith(width, height, 1, blurred, work.Blur());

  // Distances from the mean, each side stored in single precision; the
  // other side keeps the rounding error of the mean instead of an exact 0.
  if (hasPixels) {
    const double oneMinusMean = 1.0 - mean;
    ForEachPixel(rgb, width, height, rowStride, [&](size_t i, const Sample* px) {
      const double Y = ((D::Working(px[0]) + D::Working(px[2])) + D::Working(px[1])) * kThird;
      const double above = static_cast<float>(Y > mean ? Y : mean);
      const double below = static_cast<float>(Y < mean ? Y : mean);
      excess[i] = static_cast<float>(above - mean);
      deficit[i] = static_cast<float>((1.0 - below) - oneMinusMean);
    });
  }
  if (D::kReportsSteps) SetDialogProgress(50);

  if (hasPixels) {
    // Ping-pong with the scratch plane: after three filters the edge map
    // lives in the scratch plane.
    float* scratch = work.full.get();
    EdgeFilterInto(width, height, edge, scratch);
    MaxFilter3x3Into(width, height, scratch, edge);
    MinFilter3x3Into(width, height, edge, scratch);
    edge = scratch;
  }

  if (hasPixels && writeResults) {
    const double invMax = 1.0 / stats.maximum;
    const double negInvMax = -1.0 / stats.maximum;
    const double strengthPlus2 = s.strength + 2.0;
    const double oneMinusStrength = 1.0 - s.strength;
    const double oneMinusSaturation = 1.0 - s.saturation;
    const double F = 1.0 / (strengthPlus2 * 4.0);
    // sin and exp are the library's double-precision functions; another
    // library may differ in their last place, which moves an output only
    // where it lies within that distance of a rounding boundary.
    ForEachPixel(rgb, width, height, rowStride, [&](size_t i, Sample* px) {
      const double c0 = D::Working(px[0]);
      const double c1 = D::Working(px[1]);
      const double c2 = D::Working(px[2]);
      const double Yb = ((c2 + c1) + c0) * kThird;
      const double theta = ((Yb * invMax) * kPi) * kDegree;
      const double E = ReferenceExp(((ReferenceSin(theta) + K) * s.L) * negInvMax);
      const double V = ((static_cast<double>(edge[i]) * s.adaptation) * D::kEdgeWeight) +
                       static_cast<double>(blurred[i]);
      const double B = (s.strength / V) + oneMinusStrength;
      const double C = ((1.0 - E) * s.d) / strengthPlus2;
      const double x0 = (c0 * B) * C;
      const double x1 = (c1 * B) * C;
      const double x2 = (c2 * B) * C;
      const double M = (((x2 + x1) + x0) * kThird) * oneMinusSaturation;
      const double A = (static_cast<double>(excess[i]) * s.highlightGain) -
                       (static_cast<double>(deficit[i]) * s.shadowGain);
      const double x[3] = {x0, x1, x2};
      for (int k = 0; k < 3; ++k) {
        const double o = ((((x[k] * s.saturation) + M) + A) + s.midtones) * F;
        px[k] = D::Output(o + ((o - 0.5) * s.contrast));
      }
    });
  }
  SetDialogProgress(100);
  return true;
}

size_t PackedRow(int32 width) { return static_cast<size_t>(width > 0 ? width : 0) * 3; }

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

}  // namespace reference
