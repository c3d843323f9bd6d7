#include "synthetic_photo.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {

constexpr float kHorizon = 0.58f;       // fraction of the height
constexpr float kSunX = 0.70f, kSunY = 0.22f;
constexpr float kSunRadius = 0.028f;    // fraction of the shorter side
constexpr float kGlowWidth = 0.09f;
constexpr float kSunLevel = 60.0f;
constexpr float kExposure = 0.9f;

// A well-mixed 32-bit hash of a pixel position and a channel.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t k) {
  uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ k * 0xcb1ab31fu;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  return h;
}

// Uniform in -1..1.
float Noise(uint32_t x, uint32_t y, uint32_t k) {
  return float(Hash(x, y, k) >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

// Blocky value texture at a pixel scale of `cell`: foliage, brickwork.
float Texture(int32_t x, int32_t y, int32_t cell) {
  return 0.5f + 0.5f * Noise(uint32_t(x / cell), uint32_t(y / cell), 7);
}

// The silhouette of dark foreground shapes (trees, a building) rising
// above the horizon on the left: the height, as a fraction of the frame,
// where the shadow begins at column fraction u.
float ShadowTop(float u) {
  const float hills = kHorizon - 0.06f * std::sin(u * 9.0f) - 0.03f * std::sin(u * 23.0f);
  const float building = (u > 0.12f && u < 0.27f) ? 0.30f : 1.0f;
  return std::min(hills, building);
}

void ScenePixel(int32_t x, int32_t y, PhotoSize size, float* rgb) {
  const float u = (x + 0.5f) / size.width;
  const float v = (y + 0.5f) / size.height;
  const float shorter = float(std::min(size.width, size.height));
  float r, g, b;
  if (v < ShadowTop(u)) {
    // Sky: deep blue at the top, pale near the horizon.
    const float t = v / kHorizon;
    const float level = 0.25f + 1.2f * t * t;
    r = 0.35f * level + 0.15f * t;
    g = 0.55f * level + 0.10f * t;
    b = 1.00f * level;
    const float dx = (u - kSunX) * size.width / shorter;
    const float dy = (v - kSunY) * size.height / shorter;
    const float d2 = dx * dx + dy * dy;
    const float glow = 3.0f * std::exp(-d2 / (2.0f * kGlowWidth * kGlowWidth));
    r += glow;
    g += 0.9f * glow;
    b += 0.7f * glow;
    if (d2 < kSunRadius * kSunRadius) {
      r = kSunLevel;
      g = 0.95f * kSunLevel;
      b = 0.85f * kSunLevel;
    }
  } else {
    // Shadows: dark, with coarse and fine texture.
    const float depth = 0.3f + 0.7f * v;
    const float level = 0.002f + 0.045f * Texture(x, y, 24) * Texture(x, y, 5) * depth;
    r = 0.9f * level;
    g = 1.0f * level;
    b = 0.7f * level;
  }
  // Sensor noise, multiplicative, a few percent.
  rgb[0] = r * (1.0f + 0.03f * Noise(uint32_t(x), uint32_t(y), 0));
  rgb[1] = g * (1.0f + 0.03f * Noise(uint32_t(x), uint32_t(y), 1));
  rgb[2] = b * (1.0f + 0.03f * Noise(uint32_t(x), uint32_t(y), 2));
}

float Display(float scene) {
  const float v = std::min(1.0f, std::max(0.0f, scene * kExposure));
  return std::pow(v, 1.0f / 2.2f);
}

template <typename Sample>
std::vector<Sample> Encoded(const std::vector<float>& hdr, float full) {
  std::vector<Sample> out(hdr.size());
  for (size_t i = 0; i < hdr.size(); ++i) out[i] = Sample(std::lrint(Display(hdr[i]) * full));
  return out;
}

}  // namespace

std::vector<float> HdrPhoto(PhotoSize size) {
  std::vector<float> rgb(size_t(size.Pixels()) * 3);
  for (int32_t y = 0; y < size.height; ++y) {
    float* row = rgb.data() + size_t(y) * size.width * 3;
    for (int32_t x = 0; x < size.width; ++x) ScenePixel(x, y, size, row + 3 * x);
  }
  return rgb;
}

std::vector<uint8_t> Photo8(const std::vector<float>& hdr) {
  return Encoded<uint8_t>(hdr, 255.0f);
}

std::vector<uint16_t> Photo16(const std::vector<float>& hdr) {
  return Encoded<uint16_t>(hdr, 32767.0f);
}

const PhotoSet& PhotosOfSize(PhotoSize size) {
  static std::map<std::pair<int32_t, int32_t>, std::unique_ptr<PhotoSet>> cache;
  auto& slot = cache[{size.width, size.height}];
  if (!slot) {
    slot = std::make_unique<PhotoSet>();
    slot->size = size;
    slot->hdr = HdrPhoto(size);
    slot->rgb8 = Photo8(slot->hdr);
    slot->rgb16 = Photo16(slot->hdr);
  }
  return *slot;
}

template <>
const std::vector<float>& PhotoOf<float>(const PhotoSet& set) {
  return set.hdr;
}
template <>
const std::vector<uint8_t>& PhotoOf<uint8_t>(const PhotoSet& set) {
  return set.rgb8;
}
template <>
const std::vector<uint16_t>& PhotoOf<uint16_t>(const PhotoSet& set) {
  return set.rgb16;
}
