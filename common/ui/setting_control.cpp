#include "setting_control.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Truncation toward zero into the int32 range; NaN gives 0.
int32 SaturatingInt32(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int32>(v);
}

}  // namespace

float SettingFromNumber(const SettingControl& row, int32 n) {
  // The product of an int32 and a float is exact in double precision, so
  // this rounds once, like the single-precision product of the two.
  return static_cast<float>(double(n) * double(row.scale));
}

int32 ShownNumber(const SettingControl& row, float setting) {
  return SaturatingInt32(double(setting) * double(row.displayFactor));
}

FieldNumber ApplyFieldNumber(const SettingControl& row, int32 n) {
  if (n < row.minimum) return {row.minimum, row.boundBelow, true};
  if (n > row.maximum) return {row.maximum, row.boundAbove, true};
  return {n, SettingFromNumber(row, n), false};
}

GammaText FormatGammaText(float gamma) {
  char full[64];
  std::snprintf(full, sizeof full, "%f", double(gamma));
  GammaText out;
  std::memset(out.text, 0, sizeof out.text);
  std::memcpy(out.text, full, std::min<size_t>(4, std::strlen(full)));
  return out;
}

int32 GammaSliderPosition(float gamma) {
  return SaturatingInt32(std::nearbyint(double(gamma) * 100.0));
}
