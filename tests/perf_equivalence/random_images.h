// Deterministic random test images for the equivalence tests: each kind
// mixes what the operators meet in practice (smooth areas, texture, flat
// black, clipped white) with plain noise over the whole sample range.
#pragma once

#include <cstdint>
#include <vector>

#include "pitypes.h"

enum class ImageKind {
  Noise,      // every sample uniform over the depth's range
  Scene,      // gradients, texture, a black area and a clipped area
  Extremes,   // floats only: negatives, above 1, huge, tiny, zero signs
  NonFinite,  // floats only: a few NaN and infinite samples in a scene
};

// width x height interleaved RGB pixels, rows packed; `seed` varies the
// content. 16-bit samples reach the host's 32768 (and a few beyond it in
// Noise images).
std::vector<uint8> RandomImage8(int32 width, int32 height, ImageKind kind, uint32_t seed);
std::vector<uint16> RandomImage16(int32 width, int32 height, ImageKind kind, uint32_t seed);
std::vector<float> RandomImage32(int32 width, int32 height, ImageKind kind, uint32_t seed);

// A float plane of width x height cells in 0..1 with texture and steps.
std::vector<float> RandomPlane(int32 width, int32 height, uint32_t seed);

// Rows padded to `stride` samples (at least width x 3), the padding filled
// with a marker, for the stride-honouring entry points.
template <typename Sample>
std::vector<Sample> Padded(const std::vector<Sample>& packed, int32 width, int32 height,
                           size_t stride, Sample marker) {
  std::vector<Sample> out(stride * static_cast<size_t>(height), marker);
  for (int32 r = 0; r < height; ++r) {
    for (size_t i = 0; i < static_cast<size_t>(width) * 3; ++i) {
      out[static_cast<size_t>(r) * stride + i] = packed[static_cast<size_t>(r) * width * 3 + i];
    }
  }
  return out;
}
