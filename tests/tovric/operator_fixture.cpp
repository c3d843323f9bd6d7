/*
 * Points the operator's globals at settings and a filter record owned by the running test, then
 * detaches them afterwards. Also computes repeatable RGB scenes from pixel position alone, one
 * brightness formula feeding a converter per sample depth, and hashes buffers for exact
 * comparison.
 */
#include "operator_fixture.h"

#include <cmath>

#include "dialog_progress.h"
#include "parameter_record.h"
#include "plugin_globals.h"
#include "preview_switch.h"

ParameterRecord TovricDefaults() {
  // Zeroed first, so a field the defaults writer doesn't set still has a known value.
  ParameterRecord p{};
  WriteTovricDefaults(p);
  return p;
}

void OperatorTest::SetUp() {
  params_ = TovricDefaults();
  // The global aliases the member, so a test's later edits to params_ show through it without
  // another call.
  gParameters = &params_;
  record_ = FilterRecord{};
  record_.depth = 8;
  gFilterRecord = &record_;
  SetShowProcessed(1);
#if !defined(_WIN32)
  ClearReportedDialogProgress();
#endif
}

void OperatorTest::TearDown() {
  // The fixture object dies after its test; these pointers would dangle.
  gParameters = nullptr;
  gFilterRecord = nullptr;
  SetShowProcessed(1);
}

namespace {
// Brightness in 0..1 at (x, y): two gradients, a ripple and a fine
// checker, so that neighbouring pixels differ.
double SceneLevel(int32 x, int32 y, int32 width, int32 height) {
  const double u = (x + 0.5) / width, v = (y + 0.5) / height;
  const double ripple = 0.5 + 0.5 * std::sin(u * 17.0 + v * 11.0);
  const double checker = ((x ^ y) & 1) ? 0.08 : 0.0;
  const double level = 0.45 * u + 0.35 * v * v + 0.15 * ripple + checker;
  // The weights sum to 1.03, and 1.03 x 255 would no longer fit a uint8.
  return level > 1.0 ? 1.0 : level;
}

template <typename Sample, typename Convert>
std::vector<Sample> MakeScene(int32 width, int32 height, Convert convert) {
  std::vector<Sample> rgb(static_cast<size_t>(width) * height * 3);
  for (int32 y = 0; y < height; ++y) {
    for (int32 x = 0; x < width; ++x) {
      const double level = SceneLevel(x, y, width, height);
      Sample* px = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      px[0] = convert(level, 0);
      // At most 0.8 + 0.6 / 7, about 0.886, so green needs no clamp.
      px[1] = convert(level * 0.8 + 0.1 * (x % 7) / 7.0, 1);
      px[2] = convert(level * level, 2);
    }
  }
  return rgb;
}
}  // namespace

std::vector<uint8> Scene8(int32 width, int32 height) {
  return MakeScene<uint8>(width, height,
                          [](double v, int) { return static_cast<uint8>(v * 255.0 + 0.5); });
}

std::vector<uint16> Scene16(int32 width, int32 height) {
  return MakeScene<uint16>(width, height,
                           [](double v, int) { return static_cast<uint16>(v * 32767.0 + 0.5); });
}

std::vector<float> Scene32(int32 width, int32 height) {
  return MakeScene<float>(width, height, [](double v, int channel) {
    // High dynamic range: the red channel reaches about 4; blue dips a
    // little below zero in the darkest places, as real files do.
    if (channel == 0) return static_cast<float>(v * v * 4.0);
    // v is the squared level here, so blue goes negative below a level of about 0.045.
    if (channel == 2) return static_cast<float>(v - 0.002);
    return static_cast<float>(v);
  });
}

uint64_t BitsHash(const void* data, size_t bytes) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i < bytes; ++i) {
    // Xor before multiply is what makes this FNV-1a rather than FNV-1.
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}
