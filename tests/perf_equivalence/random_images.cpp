/*
 * Builds repeatable RGB images and single planes from a seed. Make walks the pixels in row order
 * and gets each sample from one of two callbacks: noise straight from the generator, or a
 * SceneLevel scaled by a per-channel tint. The depth functions supply the callbacks that turn
 * these into their sample type, and the float one then overwrites some samples with extreme or
 * non-finite values. Generators are local to a call, so calls share no state, but adding or
 * reordering a draw changes what a seed gives.
 */
#include "random_images.h"

#include <cmath>
#include <limits>
#include <random>

namespace {

// A level in 0..1 for pixel (x, y) of a scene: a diagonal gradient, a
// ripple, pixel texture, a black rectangle and a clipped disc.
double SceneLevel(int32 x, int32 y, int32 width, int32 height, std::mt19937& random) {
  const double u = (x + 0.5) / width, v = (y + 0.5) / height;
  // The black rectangle and the disc (radius 0.1) return before the texture draw, so their pixels
  // take nothing from the generator here.
  if (u > 0.1 && u < 0.35 && v > 0.55 && v < 0.9) return 0.0;
  const double du = u - 0.7, dv = v - 0.3;
  if (du * du + dv * dv < 0.01) return 1.0;
  const double ripple = 0.5 + 0.5 * std::sin(u * 13.0 + v * 7.0);
  const double texture = std::uniform_real_distribution<double>(-0.05, 0.05)(random);
  // The weights and the texture's 0.05 add up to 1.0 at most.
  const double level = 0.5 * u + 0.3 * v * v + 0.15 * ripple + texture;
  return level < 0.0 ? 0.0 : (level > 1.0 ? 1.0 : level);
}

// Samples from levels in 0..1 (Scene) or uniform (Noise), per channel.
template <typename Sample, typename FromLevel, typename FromNoise>
std::vector<Sample> Make(int32 width, int32 height, ImageKind kind, uint32_t seed,
                         FromLevel fromLevel, FromNoise fromNoise) {
  std::mt19937 random(seed);
  std::vector<Sample> out(static_cast<size_t>(width) * height * 3);
  size_t i = 0;
  for (int32 y = 0; y < height; ++y) {
    for (int32 x = 0; x < width; ++x) {
      const double level = kind == ImageKind::Noise ? 0.0 : SceneLevel(x, y, width, height, random);
      for (int k = 0; k < 3; ++k, ++i) {
        // The first channel keeps the level; the second drifts from it by up to 15 percent and the
        // third by up to 30.
        const double tint = 1.0 - 0.15 * k * std::sin(0.01 * (x + 2 * y));
        out[i] = kind == ImageKind::Noise ? fromNoise(random) : fromLevel(level * tint, random);
      }
    }
  }
  return out;
}

}  // namespace

std::vector<uint8> RandomImage8(int32 width, int32 height, ImageKind kind, uint32_t seed) {
  return Make<uint8>(
      width, height, kind, seed,
      [](double level, std::mt19937&) { return static_cast<uint8>(std::lrint(level * 255.0)); },
      [](std::mt19937& r) { return static_cast<uint8>(r() & 0xff); });
}

std::vector<uint16> RandomImage16(int32 width, int32 height, ImageKind kind, uint32_t seed) {
  return Make<uint16>(
      width, height, kind, seed,
      [](double level, std::mt19937&) { return static_cast<uint16>(std::lrint(level * 32768.0)); },
      [](std::mt19937& r) {
        // Mostly the host's range 0..32768, now and then beyond it.
        const uint32_t v = r();
        // One draw in 256 has a zero low byte and gives its top 16 bits, up to 65535. The others
        // wrap into 0..32768: 0x00800101 gives 32769 % 32769 = 0.
        return static_cast<uint16>((v & 0xff) == 0 ? (v >> 16) : (v >> 8) % 32769);
      });
}

std::vector<float> RandomImage32(int32 width, int32 height, ImageKind kind, uint32_t seed) {
  std::vector<float> out = Make<float>(
      width, height, kind == ImageKind::Noise ? ImageKind::Noise : ImageKind::Scene, seed,
      [](double level, std::mt19937& r) {
        // Scene-referred: up to about 4, with the odd tiny negative.
        const double v = level * level * 4.0;
        // Level 0.5 gives 1.0. In the black area the rare negative branch gives -0.0.
        return static_cast<float>((r() & 63) == 0 ? -1e-4 * level : v);
      },
      [](std::mt19937& r) { return std::uniform_real_distribution<float>(0.0f, 2.0f)(r); });
  std::mt19937 random(seed ^ 0x5bd1e995u);
  if (kind == ImageKind::Extremes) {
    const float extremes[] = {-0.5f, -1.0f, -3.0f, 0.0f, -0.0f, 1e-30f, 1e-41f, 1.0f, 7.5f,
                              1e6f,  3e30f, -2e5f};
    // Steps of 1 to 5 replace about a third of the samples, the first one always. The 12 must
    // match the array's length.
    for (size_t i = 0; i < out.size(); i += 1 + random() % 5) out[i] = extremes[random() % 12];
  }
  if (kind == ImageKind::NonFinite && !out.empty()) {
    const float specials[] = {std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity()};
    // Positions can coincide, so a tiny image may keep fewer than three; negative infinity,
    // written last, always stays.
    for (int n = 0; n < 3; ++n) out[random() % out.size()] = specials[n];
  }
  return out;
}

std::vector<float> RandomPlane(int32 width, int32 height, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<float> plane(static_cast<size_t>(width) * height);
  size_t i = 0;
  for (int32 y = 0; y < height; ++y) {
    for (int32 x = 0; x < width; ++x, ++i) {
      // Blocks of 5 x 3 cells alternate between 0.1..0.5 and 0.6..1.0: cell (7, 4) has 1 + 1,
      // even, so it is dark.
      const float step = ((x / 5 + y / 3) & 1) ? 0.6f : 0.1f;
      plane[i] = step + std::uniform_real_distribution<float>(0.0f, 0.4f)(random);
    }
  }
  return plane;
}
