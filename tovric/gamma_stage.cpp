#include "gamma_stage.h"

#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "gamma_pow.h"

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

// The table of each integer depth: its size and full scale.
template <typename Sample>
struct TableOf;
template <>
struct TableOf<uint8> {
  static constexpr int kSize = kTable8Size;
  static constexpr uint8 kFull = 255;
  static uint8 Index(uint8 s) { return s; }
};
// The host's range reaches 32768; the table ends at full scale 32767, and
// anything above it is read as full scale.
template <>
struct TableOf<uint16> {
  static constexpr int kSize = kTable16Size;
  static constexpr uint16 kFull = kFull16;
  static uint16 Index(uint16 s) { return s > kFull16 ? kFull16 : s; }
};

}  // namespace

template <typename Sample>
bool GammaStage<Sample>::Prepare(float gamma) {
  const float g = EffectiveGamma(gamma);
  identity_ = g == 1.0f;
  if (identity_) return true;
  if constexpr (std::is_same_v<Sample, float>) {
    // This depth uses the exponent rounded to single precision.
    exponent_ = static_cast<float>(1.0 / g);
  } else {
    using Table = TableOf<Sample>;
    table_.reset(static_cast<Sample*>(std::malloc(Table::kSize * sizeof(Sample))));
    if (!table_) return false;
    FillTable<Sample>(table_.get(), Table::kSize, Table::kFull, 1.0 / g);
  }
  return true;
}

template <typename Sample>
Sample GammaStage<Sample>::Map(Sample s) const {
  if constexpr (std::is_same_v<Sample, float>) {
    return s;  // not used: float samples have no table
  } else {
    return identity_ ? s : table_[TableOf<Sample>::Index(s)];
  }
}

// Float samples at or above 0 get pow(x, e) unclamped. Negative samples
// (real HDR files carry tiny ones) would give NaN and blacken the whole
// image through the mean; they take the odd extension -((-x)^e), finite
// and continuous through 0. GammaPowRow32 gives exactly the float of that
// expression with the library's pow, many samples at a time.
template <typename Sample>
void GammaStage<Sample>::ApplyRow(Sample* row, size_t samples) const {
  if (identity_) return;
  if constexpr (std::is_same_v<Sample, float>) {
    GammaPowRow32(row, samples, exponent_);
  } else {
    const Sample* table = table_.get();
    for (size_t s = 0; s < samples; ++s) row[s] = table[TableOf<Sample>::Index(row[s])];
  }
}

template <typename Sample>
void GammaStage<Sample>::ApplyRows(Sample* rgb, int32 width, int32 height,
                                   size_t rowStride) const {
  if (identity_ || !rgb || width <= 0 || height <= 0) return;
  const size_t rowSamples = static_cast<size_t>(width) * 3;
  for (int32 r = 0; r < height; ++r) ApplyRow(rgb + static_cast<size_t>(r) * rowStride, rowSamples);
}

template class GammaStage<uint8>;
template class GammaStage<uint16>;
template class GammaStage<float>;

namespace {

template <typename T>
bool CorrectRows(T* rgb, int32 width, int32 height, size_t rowStride, float gamma) {
  GammaStage<T> stage;
  if (!stage.Prepare(gamma)) return false;
  stage.ApplyRows(rgb, width, height, rowStride);
  return true;
}

}  // namespace

bool GammaCorrectRows(uint8* rgb, int32 width, int32 height, size_t rowStride, float gamma) {
  return CorrectRows(rgb, width, height, rowStride, gamma);
}

bool GammaCorrectRows(uint16* rgb, int32 width, int32 height, size_t rowStride, float gamma) {
  return CorrectRows(rgb, width, height, rowStride, gamma);
}

bool GammaCorrectRows(float* rgb, int32 width, int32 height, size_t rowStride, float gamma) {
  return CorrectRows(rgb, width, height, rowStride, gamma);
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
