/*
 * Writes the photographs to disk, one file for each pairing of two sizes with three sample depths.
 * Each file is a 24-byte header built byte by byte, followed by the sample vector in one block.
 * The first failure ends the run with a message naming the path.
 */
#include "image_files.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_registry.h"
#include "synthetic_photo.h"

namespace {

// Lowest byte first, whatever the machine's own order: 300 gives 44, 1, 0, 0.
void PutWord(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// The host image file: "LVIM", version 1, width, height, depth, flags 0,
// then the samples little-endian, rows packed.
template <typename Sample>
bool WriteLvim(const std::string& path, PhotoSize size, uint32_t depth,
               const std::vector<Sample>& samples, std::string* error) {
  std::vector<uint8_t> header = {'L', 'V', 'I', 'M'};
  PutWord(header, 1);
  PutWord(header, uint32_t(size.width));
  PutWord(header, uint32_t(size.height));
  PutWord(header, depth);
  PutWord(header, 0);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    *error = "cannot write " + path;
    return false;
  }
  const bool written = std::fwrite(header.data(), 1, header.size(), f) == header.size() &&
                       std::fwrite(samples.data(), sizeof(Sample), samples.size(), f) == samples.size();
  // The file is closed even after a failed write, and the close counts too: buffered data may
  // reach the disk only here, so a full disk can show up this late.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) *error = "cannot write " + path;
  return written && closed;
}

std::string Name(const std::string& dir, int depth, PhotoSize size) {
  return dir + "/photo_" + std::to_string(depth) + "_" + std::to_string(size.width) + "x" +
         std::to_string(size.height) + ".lvim";
}

}  // namespace

bool WriteHostImages(const std::string& dir, std::string* error) {
  for (const PhotoSize size : {kFullSizeLimit, kCamera}) {
    const PhotoSet& photos = PhotosOfSize(size);
    // The || stops at the first file that fails; files already written stay in dir.
    if (!WriteLvim(Name(dir, 8, size), size, 8, photos.rgb8, error) ||
        !WriteLvim(Name(dir, 16, size), size, 16, photos.rgb16, error) ||
        !WriteLvim(Name(dir, 32, size), size, 32, photos.hdr, error)) {
      return false;
    }
  }
  return true;
}
