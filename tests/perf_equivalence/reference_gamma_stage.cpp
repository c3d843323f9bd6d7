// Reference copy for the equivalence tests: The gamma stage as first written,
// in its straightforward form, kept unchanged (in namespace reference) so
// that the fast code can be compared with it bit for bit.
#include "reference_gamma_stage.h"

#include <cmath>
#include <cstdlib>

namespace reference {

namespace {

constexpr float kMaxGamma = 10.0f;
constexpr int kTable8Size = 256;
constexpr int kTable16Size = 32768;
constexpr uint16 kFull16 = 32767;

// Limits the setting to 0..10. Written as "not above 0" so that -0.0 (and a
// NaN from a damaged record) become +0: 1 / -0.0 would be minus infinity
// and would turn every sample below full scale white instead of black.
float EffectiveGamma(float gamma) {
  if (!(gamma > 0.0f)) return 0.0f;
  if (gamma > kMaxGamma) return kMaxGamma;
  return gamma;
}

// 0 at or below 0, full at or above full, else nearest with halves to even
// (lrint in the default rounding mode). NaN falls through to 0.
template <typename T>
T ClampRound(double v, T full) {
  if (v >= full) return full;
  if (v > 0.0) return static_cast<T>(std::lrint(v));
  return 0;
}

// Entry i = clampround(full x (i x (1/full))^e): the base is i times the
// reciprocal, not i divided by full. Relies on pow being the library's
// double-precision pow; its last place may differ from another library's.
template <typename T>
void FillTable(T* table, int size, T full, double exponent) {
  const double reciprocal = 1.0 / full;
  for (int i = 0; i < size; ++i) {
    table[i] = ClampRound<T>(full * std::pow(i * reciprocal, exponent), full);
  }
}

template <typename T>
bool RowsPresent(const T* rgb, int32 width, int32 height) {
  return rgb && width > 0 && height > 0;
}

template <typename T, typename Lookup>
void MapRows(T* rgb, int32 width, int32 height, size_t rowStride, Lookup lookup) {
  const size_t rowSamples = static_cast<size_t>(width) * 3;
  for (int32 r = 0; r < height; ++r) {
    T* row = rgb + static_cast<size_t>(r) * rowStride;
    for (size_t s = 0; s < rowSamples; ++s) row[s] = lookup(row[s]);
  }
}

}  // namespace

bool GammaCorrectRows(uint8* rgb, int32 width, int32 height, size_t rowStride, float gamma) {
  const float g = EffectiveGamma(gamma);
  if (g == 1.0f) return true;
  const double exponent = 1.0 / g;
  uint8* table = static_cast<uint8*>(std::malloc(kTable8Size));
  if (!table) return false;
  FillTable<uint8>(table, kTable8Size, 255, exponent);
  if (RowsPresent(rgb, width, height)) {
    MapRows(rgb, width, height, rowStride, [table](uint8 s) { return table[s]; });
  }
  std::free(table);
  return true;
}

bool GammaCorrectRows(uint16* rgb, int32 width, int32 height, size_t rowStride, float gamma) {
  const float g = EffectiveGamma(gamma);
  if (g == 1.0f) return true;
  const double exponent = 1.0 / g;
  uint16* table = static_cast<uint16*>(std::malloc(kTable16Size * sizeof(uint16)));
  if (!table) return false;
  FillTable<uint16>(table, kTable16Size, kFull16, exponent);
  if (RowsPresent(rgb, width, height)) {
    // The host's range reaches 32768; the table ends at full scale 32767,
    // and anything above it is read as full scale.
    MapRows(rgb, width, height, rowStride,
            [table](uint16 s) { return table[s > kFull16 ? kFull16 : s]; });
  }
  std::free(table);
  return true;
}

bool GammaCorrectRows(float* rgb, int32 width, int32 height, size_t rowStride, float gamma) {
  const float g = EffectiveGamma(gamma);
  if (g == 1.0f) return true;
  // This depth uses the exponent rounded to single precision.
  const double exponent = static_cast<float>(1.0 / g);
  if (RowsPresent(rgb, width, height)) {
    // Samples at or above 0 get pow(x, e) unclamped. Negative samples (real
    // HDR files carry tiny ones) would give NaN and blacken the whole image
    // through the mean; they take the odd extension -((-x)^e), finite and
    // continuous through 0.
    MapRows(rgb, width, height, rowStride, [exponent](float s) {
      const double x = s;
      return static_cast<float>(x < 0.0 ? -std::pow(-x, exponent) : std::pow(x, exponent));
    });
  }
  return true;
}

void ApplyGamma8(uint8* rgb, int32 width, int32 height, float gamma) {
  GammaCorrectRows(rgb, width, height, static_cast<size_t>(width > 0 ? width : 0) * 3, gamma);
}

void ApplyGamma16(uint16* rgb, int32 width, int32 height, float gamma) {
  GammaCorrectRows(rgb, width, height, static_cast<size_t>(width > 0 ? width : 0) * 3, gamma);
}

void ApplyGamma32(float* rgb, int32 width, int32 height, float gamma) {
  GammaCorrectRows(rgb, width, height, static_cast<size_t>(width > 0 ? width : 0) * 3, gamma);
}

}  // namespace reference
