// Deterministic synthetic photographs for the benchmarks: a sky gradient
// down to a horizon, a bright sun disc with its glow, dark textured
// shadows in the foreground and a little sensor noise. The same scene at
// every size (features scale with the frame, texture and noise stay at
// pixel scale, as in a real photograph).
#pragma once

#include <cstdint>
#include <vector>

struct PhotoSize {
  int32_t width;
  int32_t height;
  int64_t Pixels() const { return int64_t(width) * height; }
};

// The sizes the benchmarks use: small (fits the caches), the largest
// full-size path of Tovric's image pass, and a 24-megapixel camera frame.
constexpr PhotoSize kSmall{512, 512};
constexpr PhotoSize kFullSizeLimit{2047, 2047};
constexpr PhotoSize kCamera{6000, 4000};

// Scene-referred float RGB, interleaved: shadows around 0.002 to 0.05,
// sky 0.2 to 1.5, the sun disc about 60.
std::vector<float> HdrPhoto(PhotoSize size);

// Display-referred versions of the same scene: exposed, clipped at white
// (the sun saturates) and encoded with a 2.2 power. 16 bits use this
// system's full scale of 32767.
std::vector<uint8_t> Photo8(const std::vector<float>& hdr);
std::vector<uint16_t> Photo16(const std::vector<float>& hdr);

// The three versions of one size, made once and kept for the whole run.
struct PhotoSet {
  PhotoSize size;
  std::vector<float> hdr;
  std::vector<uint8_t> rgb8;
  std::vector<uint16_t> rgb16;
};
const PhotoSet& PhotosOfSize(PhotoSize size);

// Typed access to a set's version of one sample type.
template <typename Sample>
const std::vector<Sample>& PhotoOf(const PhotoSet& set);
