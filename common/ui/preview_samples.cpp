#include "preview_samples.h"

#include <cmath>

namespace {

constexpr double kRedWeight = 0.2125;
constexpr double kGreenWeight = 0.7154;
constexpr double kBlueWeight = 0.0721;

// 0..255 from a value on the 0..255 scale: rounded to nearest, halves to
// even; at or above 255 gives 255; at or below 0, and NaN, give 0.
int32 RoundedByte(double x) {
  if (x >= 255.0) return 255;
  if (x > 0.0) return static_cast<int32>(std::nearbyint(x));
  return 0;
}

}  // namespace

uint8 PreviewByteFrom16(uint16 v) {
  if (v >= 32768) return 255;
  return static_cast<uint8>((10 * int32(v)) / 1285);
}

uint8 PreviewByteFrom32(float v) {
  if (!(v > 0.0f)) return 0;   // also NaN
  if (v > 1.0f) v = 1.0f;
  return static_cast<uint8>(double(v) * 255.0);
}

uint8 PreviewByteRounded(float v) { return static_cast<uint8>(RoundedByte(double(v) * 255.0)); }

int32 LuminanceIndex8(uint8 r, uint8 g, uint8 b) {
  return static_cast<int32>((kRedWeight * r + kGreenWeight * g) + kBlueWeight * b);
}

int32 LuminanceIndex32(float r, float g, float b) {
  // Summed in this order (blue, red, then green) on purpose: the last bit
  // of the index at the halves depends on it.
  return RoundedByte(255.0 * ((kBlueWeight * b + kRedWeight * r) + kGreenWeight * g));
}
