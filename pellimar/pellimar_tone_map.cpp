#include "pellimar_tone_map.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "cpu_features.h"
#include "gamma_stage.h"
#include "pellimar_curve_kernels.h"
#include "plugin_globals.h"
#include "simd_sse2.h"

namespace {

constexpr double kScale8 = 0.00392156862745098;        // the double nearest 1/255
constexpr double kScale16 = 0.00003051850947599719;    // the double nearest 1/32767
constexpr double kFullScale8 = 255.0;
constexpr double kFullScale16 = 32767.0;
constexpr double kPivot = 0.5;

// The 16-bit per-value table covers the samples a host delivers (0..32768);
// anything above is mapped directly.
constexpr int kTableSize16 = 32769;
// The table of compressed values covers every 16-bit sample.
constexpr int kCompressTableSize16 = 65536;

struct FreeTable {
  void operator()(double* table) const { std::free(table); }
};
using WorkingTable = std::unique_ptr<double[], FreeTable>;

struct FreeSamples {
  void operator()(uint16* table) const { std::free(table); }
};

using Curve = PellimarCurve;

// The vector kernels of the widest instruction set this processor offers
// (all give the same bits); the processor's own report also tells whether
// the system saves the wide registers.
const PellimarCurveKernels& ActiveCurveKernels() {
  static const PellimarCurveKernels& chosen =
      Avx2Usable() ? PellimarAvx2Kernels() : PellimarSse2Kernels();
  return chosen;
}

double BrightnessFactor(double luminosity) {
  const double l1 = luminosity + 1.0;
  if (l1 > 0.0) return l1 + 1.0;
  if (l1 < 0.0) return (l1 + 2.0) * 0.5;
  return 1.0;
}

Curve CurveFromSettings(const ParameterRecord& p) {
  Curve k;
  k.f = BrightnessFactor(p.luminosity);
  k.m = 1.0 / (WhitePoint * WhitePoint);
  k.saturation = p.saturation;
  k.desaturation = 1.0 - k.saturation;
  k.midtones = p.midtones;
  k.contrast = p.contrast;
  k.highlights = p.highlights;
  k.shadows = p.shadows;
  return k;
}

inline double Compress(const Curve& k, double c) {
  return ((k.m * c + 1.0) * c / (c + 1.0)) * k.f;
}

// Saturation, midtones, contrast, then highlights or shadows by the side of
// the pivot the channel lies on. g is the pixel's share of its mean.
inline double Adjust(const Curve& k, double t, double g) {
  const double x = k.saturation * t + g + k.midtones;
  const double y = x + k.contrast * (x - kPivot);
  // Both sides are worked out and one is chosen: the side varies from
  // channel to channel, and a select costs less than a mispredicted branch.
  const double above = y + k.highlights * (y - kPivot);
  const double below = y - k.shadows * (y - kPivot);
  return y >= kPivot ? above : below;
}

// At saturation 1 with a finite curve, g is a zero and each channel maps by
// itself, so an integer sample's result depends on its own value only. (A
// zero's sign can differ from the full formula, which no integer store sees.)
bool ChannelsIndependent(const Curve& k) {
  return k.saturation == 1.0 && std::isfinite(k.f);
}

// Scaled, clamped to 0..full and rounded halves to even; NaN stores as 0.
template <typename Sample>
inline Sample StoreScaled(double z, double full) {
  const double v = z * full;
  if (v >= full) return Sample(full);
  if (v > 0.0) return Sample(std::lrint(v));
  return 0;
}

// Calls map(rowStart, rowSamples) for each row.
template <typename Sample, typename MapRow>
void ForEachRow(Sample* rgb, int32 width, int32 height, size_t rowStride, MapRow map) {
  const size_t rowSamples = size_t(width) * 3;
  for (int32 r = 0; r < height; ++r) map(rgb + size_t(r) * rowStride, rowSamples);
}

// Each sample of a row through a table of kTableSize16 entries, the ones
// beyond it through `beyond`, which is kept out of the loop: the loop then
// stays a load, a lookup and a store.
template <typename Beyond>
void LookUpRow16(uint16* row, size_t n, const uint16* table, Beyond beyond) {
  for (size_t i = 0; i < n; ++i) {
    const uint16 s = row[i];
    row[i] = s < kTableSize16 ? table[s] : beyond(s);
  }
}

bool HasWork(int32 width, int32 height, const void* rgb) {
  return width > 0 && height > 0 && rgb != nullptr && gParameters != nullptr;
}

size_t PackedStride(int32 width) { return size_t(width > 0 ? width : 0) * 3; }

}  // namespace

const PellimarCurveKernels& PellimarSse2Kernels() {
  static const PellimarCurveKernels kernels = CurveKernelsFor<Sse2>();
  return kernels;
}

// The gamma stage runs inside the curve's own pass: for 8 and 16-bit
// samples it is folded into the curve's per-value tables (each entry taken
// at the corrected value), elsewhere applied a row at a time just before
// the row is mapped. Its table is had before anything is written.
bool PellimarToneMapRows(uint8* rgb, int32 width, int32 height, size_t rowStride) {
  if (!HasWork(width, height, rgb)) return true;
  GammaStage<uint8> gamma;
  if (!gamma.Prepare(gParameters->gamma)) return false;
  const Curve k = CurveFromSettings(*gParameters);
  auto store = [](double z) { return StoreScaled<uint8>(z, kFullScale8); };

  double t[256];
  for (int s = 0; s < 256; ++s) t[s] = Compress(k, gamma.Map(uint8(s)) * kScale8);

  if (ChannelsIndependent(k)) {
    uint8 out[256];
    for (int s = 0; s < 256; ++s) out[s] = store(Adjust(k, t[s], 0.0));
    ForEachRow(rgb, width, height, rowStride, [&out](uint8* row, size_t samples) {
      for (size_t i = 0; i < samples; ++i) row[i] = out[row[i]];
    });
    return true;
  }
  const PellimarCurveKernels& kernels = ActiveCurveKernels();
  ForEachRow(rgb, width, height, rowStride,
             [&](uint8* row, size_t samples) { kernels.map8(row, samples, t, k); });
  return true;
}

bool PellimarToneMapRows(uint16* rgb, int32 width, int32 height, size_t rowStride) {
  if (!HasWork(width, height, rgb)) return true;
  GammaStage<uint16> gamma;
  if (!gamma.Prepare(gParameters->gamma)) return false;
  const Curve k = CurveFromSettings(*gParameters);
  auto compress = [&k](uint16 s) { return Compress(k, s * kScale16); };
  auto store = [](double z) { return StoreScaled<uint16>(z, kFullScale16); };

  // A table pays for itself once the image has more samples than entries.
  const int64 samples = int64(width) * height * 3;
  if (ChannelsIndependent(k) && samples >= kTableSize16) {
    // On a cache line of its own: where the table starts decides how often
    // its lookups wait on the image's stores to addresses that look alike.
    alignas(64) uint16 out[kTableSize16];
    ActiveCurveKernels().independent16(k, out, kTableSize16);
    if (!gamma.Identity()) {
      // Corrected values never pass full scale, so every sample, the ones
      // beyond the table's end included, is looked up at its corrected
      // value; the table then holds each sample's final result.
      std::unique_ptr<uint16[], FreeSamples> composed(
          static_cast<uint16*>(std::malloc(kTableSize16 * sizeof(uint16))));
      if (!composed) return false;
      for (int s = 0; s < kTableSize16; ++s) composed[s] = out[gamma.Map(uint16(s))];
      const uint16 beyond = composed[kTableSize16 - 1];
      ForEachRow(rgb, width, height, rowStride, [&](uint16* row, size_t n) {
        LookUpRow16(row, n, composed.get(), [beyond](uint16) { return beyond; });
      });
      return true;
    }
    // The table is not the image: said so, the lookups need not wait for
    // the stores before them.
    ForEachRow(rgb, width, height, rowStride, [&](uint16* row, size_t n) {
      LookUpRow16(row, n, out, [&](uint16 s) __attribute__((noinline)) {
        return store(Adjust(k, compress(s), 0.0));
      });
    });
    return true;
  }
  // The compressed value of every 16-bit sample (at its corrected value),
  // when the image has more samples than that; without the memory for it,
  // each row is corrected and then computed.
  WorkingTable table;
  if (samples >= kCompressTableSize16) {
    table.reset(static_cast<double*>(std::malloc(kCompressTableSize16 * sizeof(double))));
    if (table) {
      for (int s = 0; s < kCompressTableSize16; ++s) table[s] = compress(gamma.Map(uint16(s)));
    }
  }
  const PellimarCurveKernels& kernels = ActiveCurveKernels();
  ForEachRow(rgb, width, height, rowStride, [&](uint16* row, size_t n) {
    if (!table) gamma.ApplyRow(row, n);
    kernels.map16(row, n, table.get(), k);
  });
  return true;
}

bool PellimarToneMapRows(float* rgb, int32 width, int32 height, size_t rowStride) {
  if (!HasWork(width, height, rgb)) return true;
  GammaStage<float> gamma;
  if (!gamma.Prepare(gParameters->gamma)) return false;
  const Curve k = CurveFromSettings(*gParameters);
  const PellimarCurveKernels& kernels = ActiveCurveKernels();
  ForEachRow(rgb, width, height, rowStride, [&](float* row, size_t samples) {
    gamma.ApplyRow(row, samples);
    kernels.map32(row, samples, k);
  });
  return true;
}

void PellimarToneMap8(int32 width, int32 height, uint8* rgb) {
  PellimarToneMapRows(rgb, width, height, PackedStride(width));
}

void PellimarToneMap16(int32 width, int32 height, uint16* rgb) {
  PellimarToneMapRows(rgb, width, height, PackedStride(width));
}

void PellimarToneMap32(int32 width, int32 height, float* rgb) {
  PellimarToneMapRows(rgb, width, height, PackedStride(width));
}
