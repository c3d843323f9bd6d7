// The host's image files ("LVIM"): the interchange that scripts/imageconv.py
// writes from and reads back into ordinary image files. Little-endian:
//   "LVIM"  uint32 version (1)  uint32 width  uint32 height
//   uint32 depth (8, 16, 32)  uint32 flags (bit 0: a selection mask follows)
//   pixels: height rows of width x 3 samples (uint8, uint16 0..32768, float32)
//   mask:   height rows of width bytes, 255 selected, 0 not
// Portable (no window calls): the native reference tool of the tests reads
// and writes the same files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct LvimImage {
  int32_t width = 0;
  int32_t height = 0;
  int32_t depth = 0;             // bits per sample
  std::vector<uint8_t> pixels;   // the samples' bytes, rows packed
  std::vector<uint8_t> mask;     // empty, or width x height bytes

  size_t bytesPerSample() const { return size_t(depth) / 8; }
  size_t sampleCount() const { return size_t(width) * size_t(height) * 3; }
};

constexpr size_t kLvimHeaderBytes = 24;
// Larger than any side the host takes; the pixel data may not exceed what the
// host can hold (HostImage::kMaxBytes).
constexpr uint32_t kLvimMaxSide = 2000000;
constexpr uint64_t kLvimMaxPixelBytes = uint64_t(1) << 30;
// The host's 16-bit full scale; 16-bit samples above it are not host samples.
constexpr uint16_t kHost16Full = 32768;

// Reads a whole file. Everything is checked before memory is taken for the
// pixels: magic, version, depth, flags, sides, the size the header implies
// against the file's size. False with a message naming the file otherwise.
bool ReadLvimFile(const std::string& path, LvimImage* image, std::string* error);

// Writes the image to a temporary file beside path and renames it over
// path, so path holds either its old content or the whole new image.
bool WriteLvimFile(const std::string& path, const LvimImage& image, std::string* error);
