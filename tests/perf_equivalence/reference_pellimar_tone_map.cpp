// Reference copy for the equivalence tests: Pellimar's curve as first written,
// in its straightforward form, kept unchanged (in namespace reference) so
// that the fast code can be compared with it bit for bit.
#include "reference_pellimar_tone_map.h"

#include <cmath>

#include "reference_gamma_stage.h"
#include "plugin_globals.h"

namespace reference {

namespace {

constexpr double kScale8 = 0.00392156862745098;        // the double nearest 1/255
constexpr double kScale16 = 0.00003051850947599719;    // the double nearest 1/32767
constexpr double kFullScale8 = 255.0;
constexpr double kFullScale16 = 32767.0;
constexpr double kMeanWeight = 0.3333333333333333;
constexpr double kPivot = 0.5;

// The curve divides by c + 1, which is zero at c = -1 and negative below.
// A float sample at or below -1 is read as the nearest float above -1, so
// the curve stays finite there and continues the value of that last sample;
// every sample above -1 maps exactly as the curve says.
constexpr double kLowestSample32 = -1.0 + 0x1p-24;

// The 16-bit per-value table covers the samples a host delivers (0..32768);
// anything above is mapped directly.
constexpr int kTableSize16 = 32769;

// The settings as the curve uses them, widened to double once per call.
struct Curve {
  double f;              // brightness factor
  double m;              // 1 / WhitePoint^2
  double saturation;
  double desaturation;   // 1 - saturation
  double midtones;
  double contrast;
  double highlights;
  double shadows;
};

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

inline void MapPixel(const Curve& k, const double t[3], double z[3]) {
  const double mean = (t[0] + t[1] + t[2]) * kMeanWeight;
  const double g = mean * k.desaturation;
  z[0] = Adjust(k, t[0], g);
  z[1] = Adjust(k, t[1], g);
  z[2] = Adjust(k, t[2], g);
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

// Full per-pixel mapping; compress gives t for one sample.
template <typename Sample, typename CompressSample, typename StoreSample>
void MapPixels(const Curve& k, Sample* rgb, int32 width, int32 height, size_t rowStride,
               CompressSample compress, StoreSample store) {
  ForEachRow(rgb, width, height, rowStride, [&](Sample* row, size_t samples) {
    for (size_t i = 0; i < samples; i += 3) {
      const double t[3] = {compress(row[i]), compress(row[i + 1]), compress(row[i + 2])};
      double z[3];
      MapPixel(k, t, z);
      row[i] = store(z[0]);
      row[i + 1] = store(z[1]);
      row[i + 2] = store(z[2]);
    }
  });
}

bool HasWork(int32 width, int32 height, const void* rgb) {
  return width > 0 && height > 0 && rgb != nullptr && gParameters != nullptr;
}

size_t PackedStride(int32 width) { return size_t(width > 0 ? width : 0) * 3; }

}  // namespace

bool PellimarToneMapRows(uint8* rgb, int32 width, int32 height, size_t rowStride) {
  if (!HasWork(width, height, rgb)) return true;
  if (!GammaCorrectRows(rgb, width, height, rowStride, gParameters->gamma)) return false;
  const Curve k = CurveFromSettings(*gParameters);
  auto store = [](double z) { return StoreScaled<uint8>(z, kFullScale8); };

  double t[256];
  for (int s = 0; s < 256; ++s) t[s] = Compress(k, s * kScale8);

  if (ChannelsIndependent(k)) {
    uint8 out[256];
    for (int s = 0; s < 256; ++s) out[s] = store(Adjust(k, t[s], 0.0));
    ForEachRow(rgb, width, height, rowStride, [&out](uint8* row, size_t samples) {
      for (size_t i = 0; i < samples; ++i) row[i] = out[row[i]];
    });
    return true;
  }
  MapPixels(k, rgb, width, height, rowStride, [&t](uint8 s) { return t[s]; }, store);
  return true;
}

bool PellimarToneMapRows(uint16* rgb, int32 width, int32 height, size_t rowStride) {
  if (!HasWork(width, height, rgb)) return true;
  if (!GammaCorrectRows(rgb, width, height, rowStride, gParameters->gamma)) return false;
  const Curve k = CurveFromSettings(*gParameters);
  auto compress = [&k](uint16 s) { return Compress(k, s * kScale16); };
  auto store = [](double z) { return StoreScaled<uint16>(z, kFullScale16); };

  // A table pays for itself once the image has more samples than entries.
  const int64 samples = int64(width) * height * 3;
  if (ChannelsIndependent(k) && samples >= kTableSize16) {
    uint16 out[kTableSize16];
    for (int s = 0; s < kTableSize16; ++s) out[s] = store(Adjust(k, compress(uint16(s)), 0.0));
    ForEachRow(rgb, width, height, rowStride, [&](uint16* row, size_t n) {
      for (size_t i = 0; i < n; ++i) {
        const uint16 s = row[i];
        row[i] = s < kTableSize16 ? out[s] : store(Adjust(k, compress(s), 0.0));
      }
    });
    return true;
  }
  MapPixels(k, rgb, width, height, rowStride, compress, store);
  return true;
}

bool PellimarToneMapRows(float* rgb, int32 width, int32 height, size_t rowStride) {
  if (!HasWork(width, height, rgb)) return true;
  if (!GammaCorrectRows(rgb, width, height, rowStride, gParameters->gamma)) return false;
  const Curve k = CurveFromSettings(*gParameters);
  auto compress = [&k](float s) {
    double c = s;
    if (c <= -1.0) c = kLowestSample32;
    return Compress(k, c);
  };
  MapPixels(k, rgb, width, height, rowStride, compress, [](double z) { return float(z); });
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

}  // namespace reference
