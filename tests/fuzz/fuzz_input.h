// Reading the fuzzer's bytes as the values that matter to the plug-ins:
// sizes near the thresholds, settings with NaN, infinities and huge values,
// samples with every bit pattern, coordinates near the 16-bit limits.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "hostapi.h"
#include "parameter_record.h"

// An invariant that failed: reported like a sanitizer finding, so the
// fuzzer keeps the input as a crash.
#define FUZZ_CHECK(condition)                                                        \
  do {                                                                               \
    if (!(condition)) {                                                              \
      std::fprintf(stderr, "fuzz invariant failed: %s (%s:%d)\n", #condition, __FILE__, \
                   __LINE__);                                                        \
      std::abort();                                                                  \
    }                                                                                \
  } while (0)

namespace fuzz {

// The sides the operators treat specially, and small sides of any value.
inline int32 Side(FuzzedDataProvider& in) {
  static const int32 kSides[] = {0, 1, 2, 3, 4, 15, 16, 17, 63, 64, 2047, 2048, 2049, -1};
  if (in.ConsumeBool()) return in.PickValueInArray(kSides);
  return in.ConsumeIntegralInRange<int32>(0, 70);
}

// Width and height whose product stays small enough for a fast run; a side
// that would exceed it is cut down (a row of 2048 x 2 stays possible).
inline void Sides(FuzzedDataProvider& in, int32 maxPixels, int32* width, int32* height) {
  *width = Side(in);
  *height = Side(in);
  if (*width > 0 && *height > 0 && int64(*width) * *height > maxPixels) {
    if (*width >= *height)
      *width = maxPixels / *height;
    else
      *height = maxPixels / *width;
  }
}

inline float SpecialFloat(FuzzedDataProvider& in) {
  static const float kValues[] = {
      0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 0.2f, 2.0f, 10.0f, 12.0f, -3.0f, 100.0f, 1e4f, 1e7f,
      1e30f, -1e30f, std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
      std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
      std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
      std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
      -1.0f + 0x1p-24f, -0.9999f, 0.99999994f, 1.00000012f};
  return in.PickValueInArray(kValues);
}

// A setting: a value of the table, any bit pattern, or a dialog-like value.
inline float Setting(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: return SpecialFloat(in);
    case 1: {
      const uint32 bits = in.ConsumeIntegral<uint32>();
      float f;
      std::memcpy(&f, &bits, sizeof f);
      return f;
    }
    case 2: return in.ConsumeIntegralInRange<int32>(-100, 100) * 0.01f;
    default: return in.ConsumeFloatingPoint<float>();
  }
}

inline ParameterRecord Settings(FuzzedDataProvider& in) {
  ParameterRecord p;
  std::memset(&p, 0x5A, sizeof p);   // the trailing bytes: a pattern to keep
  p.luminosity = Setting(in);
  p.saturation = Setting(in);
  p.strength = Setting(in);
  p.radius = Setting(in);
  p.adaptation = Setting(in);
  p.contrast = Setting(in);
  p.highlights = Setting(in);
  p.shadows = Setting(in);
  p.midtones = Setting(in);
  p.gamma = Setting(in);
  p.ignS = in.ConsumeIntegral<uint8>();
  return p;
}

// Samples: the input's bytes, repeated when they run out; for floats also
// whole values from the special table.
template <typename Sample>
std::vector<Sample> Samples(FuzzedDataProvider& in, size_t count) {
  std::vector<uint8> bytes = in.ConsumeBytes<uint8>(in.ConsumeIntegralInRange<size_t>(0, 4096));
  if (bytes.empty()) bytes.push_back(0x80);
  std::vector<Sample> out(count);
  uint8* raw = reinterpret_cast<uint8*>(out.data());
  for (size_t i = 0; i < count * sizeof(Sample); ++i) raw[i] = bytes[i % bytes.size()];
  return out;
}

// A coordinate: near 0, near the 16-bit limits, beyond them, or any.
inline int32 Coordinate(FuzzedDataProvider& in) {
  static const int32 kValues[] = {0,      1,      2,      -1,     -2,          15,
                                  16,     1000,   2047,   2048,   32766,       32767,
                                  32768,  -32767, -32768, -32769, 40000,       65535,
                                  65536,  70000,  1 << 30, std::numeric_limits<int32>::max(),
                                  std::numeric_limits<int32>::min()};
  switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0: return in.PickValueInArray(kValues);
    case 1: return in.ConsumeIntegralInRange<int32>(-8, 3000);
    default: return in.ConsumeIntegral<int32>();
  }
}

inline VRect Rectangle(FuzzedDataProvider& in) {
  VRect r;
  r.top = Coordinate(in);
  r.left = Coordinate(in);
  // Mostly ordered, sometimes from the table or inverted.
  if (in.ConsumeBool()) {
    auto plus = [](int32 v, int32 d) {
      const int64 sum = int64(v) + d;
      return sum > std::numeric_limits<int32>::max() ? v : int32(sum);
    };
    r.bottom = plus(r.top, in.ConsumeIntegralInRange<int32>(0, 600));
    r.right = plus(r.left, in.ConsumeIntegralInRange<int32>(0, 600));
  } else {
    r.bottom = Coordinate(in);
    r.right = Coordinate(in);
  }
  return r;
}

// A rectangle of a document a host can hold: coordinates within 2^22 (far
// beyond the 16-bit fields, not at the ends of the 32-bit range), so that
// sizes times plane counts stay within 64 bits.
inline VRect HostRectangle(FuzzedDataProvider& in) {
  VRect r = Rectangle(in);
  auto held = [](int32 v) { return v > (1 << 22) ? (1 << 22) : v < -(1 << 22) ? -(1 << 22) : v; };
  return VRect{held(r.top), held(r.left), held(r.bottom), held(r.right)};
}

// Two sample buffers hold the same bits (NaNs included).
template <typename Sample>
bool SameBits(const std::vector<Sample>& a, const std::vector<Sample>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Sample)) == 0);
}

// A host result code: success, the usual errors, or odd values.
inline OSErr HostCode(FuzzedDataProvider& in) {
  static const OSErr kCodes[] = {paramErr, memFullErr, userCanceledErr, -1, 1, 32767, -32768,
                                 filterBadParameters, readErr, nilHandleErr};
  return in.PickValueInArray(kCodes);
}

}  // namespace fuzz
