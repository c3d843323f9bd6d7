/*
 * Converts an image between 8-bit, 16-bit and float samples by reading each one as a double and
 * writing it at the new depth. Integer pairs are scaled in integer arithmetic; pairs with a float
 * side are scaled in floating point. The new samples go into a separate buffer that is swapped in
 * at the end, so the loop can still read the old ones.
 */
#include "run_depth.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

double FullScale(int32_t depth) { return depth == 8 ? 255.0 : depth == 16 ? double(kHost16Full) : 1.0; }

double ReadSample(const uint8_t* p, int32_t depth) {
  if (depth == 8) return *p;
  if (depth == 16) return double(uint16_t(p[0] | p[1] << 8));
  float f;
  std::memcpy(&f, p, 4);
  return f;
}

// Integer to integer: round(v x to / from), halves up, in exact integers.
uint32_t Rescale(uint32_t v, uint32_t from, uint32_t to) {
  // Without this clamp a 16-bit 40000 would become 311 at 8 bits and wrap to 55 when stored; with
  // it the result is 255.
  if (v > from) v = from;
  return uint32_t((uint64_t(v) * to * 2 + from) / (uint64_t(from) * 2));
}

void WriteSample(uint8_t* p, int32_t fromDepth, int32_t toDepth, double v) {
  if (toDepth == 32) {
    // Division in single precision, as the converter does it.
    const float f = fromDepth == 32 ? float(v) : float(v) / float(FullScale(fromDepth));
    std::memcpy(p, &f, 4);
    return;
  }
  uint32_t s;
  if (fromDepth == 32) {
    // NaN is tested first because it fails both comparisons and would otherwise pass through
    // unclamped.
    const double x = std::isnan(v) ? 0.0 : v < 0.0 ? 0.0 : v > 1.0 ? 1.0 : v;
    s = uint32_t(std::nearbyint(x * FullScale(toDepth)));
  } else {
    s = Rescale(uint32_t(v), uint32_t(FullScale(fromDepth)), uint32_t(FullScale(toDepth)));
  }
  if (toDepth == 8) {
    *p = uint8_t(s);
  } else {
    p[0] = uint8_t(s);
    p[1] = uint8_t(s >> 8);
  }
}

}  // namespace

bool ChangeDepth(LvimImage* image, int32_t depth) {
  if (depth != 8 && depth != 16 && depth != 32) return false;
  if (depth == image->depth) return true;
  const size_t count = image->sampleCount();
  std::vector<uint8_t> converted;
  try {
    converted.resize(count * size_t(depth / 8));
  } catch (const std::bad_alloc&) {
    return false;
  }
  const size_t fromBytes = image->bytesPerSample(), toBytes = size_t(depth / 8);
  for (size_t i = 0; i < count; ++i) {
    const double v = ReadSample(image->pixels.data() + i * fromBytes, image->depth);
    WriteSample(converted.data() + i * toBytes, image->depth, depth, v);
  }
  image->pixels.swap(converted);
  image->depth = depth;
  return true;
}
