/*
 * Loads and saves host images as one flat block: a 24-byte header, the samples, then an optional
 * mask. Reading goes from the file's length through CheckHeader to the allocation, so a false
 * header costs no memory, and fills a local image that reaches the caller only after the last
 * check. Writing starts with a consistency check and goes through a temporary file that is renamed
 * over the target. Both report failure as false, with a message put together by Fail.
 */
#include "image_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "samples are copied as they lie in memory: a little-endian host only");

namespace {

constexpr char kMagic[4] = {'L', 'V', 'I', 'M'};
constexpr uint32_t kVersion = 1;
constexpr uint32_t kFlagMask = 1;

// Each byte is widened to uint32_t before its shift; as a plain int, a high byte shifted by 24
// could run into the sign bit.
uint32_t GetU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

struct Header {
  uint32_t width, height, depth, flags;
};

// What the header promises, checked against the file's size before anything
// is allocated. False with the reason in *why.
bool CheckHeader(const uint8_t* bytes, uint64_t fileBytes, Header* h, uint64_t* pixelBytes,
                 std::string* why) {
  // The length is tested before any field is looked at, because for a shorter file the caller's
  // buffer holds zeros after the bytes that were read.
  if (fileBytes < kLvimHeaderBytes) {
    *why = "not a host image (" + std::to_string(fileBytes) + " bytes, shorter than the header)";
    return false;
  }
  if (std::memcmp(bytes, kMagic, 4) != 0) {
    *why = "not a host image (no LVIM header); convert image files with scripts/imageconv.py to-host";
    return false;
  }
  const uint32_t version = GetU32(bytes + 4);
  if (version != kVersion) {
    *why = "host image version " + std::to_string(version) + "; this host reads version 1";
    return false;
  }
  h->width = GetU32(bytes + 8);
  h->height = GetU32(bytes + 12);
  h->depth = GetU32(bytes + 16);
  h->flags = GetU32(bytes + 20);
  const std::string size = std::to_string(h->width) + " x " + std::to_string(h->height);
  if (h->depth != 8 && h->depth != 16 && h->depth != 32) {
    *why = "unsupported depth " + std::to_string(h->depth) + " (8, 16 or 32 bits per sample)";
    return false;
  }
  if ((h->flags & ~kFlagMask) != 0) {
    *why = "unknown flags " + std::to_string(h->flags);
    return false;
  }
  if (h->width == 0 || h->height == 0) {
    *why = "an empty image (" + size + ")";
    return false;
  }
  *pixelBytes = uint64_t(h->width) * h->height * 3 * (h->depth / 8);
  // For huge sides the product above can wrap around 64 bits, but the side limits refuse those
  // whatever it came to. Within the limits it is at most 2000000 x 2000000 x 3 x 4, which fits
  // easily.
  if (h->width > kLvimMaxSide || h->height > kLvimMaxSide || *pixelBytes > kLvimMaxPixelBytes) {
    *why = size + " at " + std::to_string(h->depth) + " bits is more than the host holds";
    return false;
  }
  const uint64_t maskBytes = (h->flags & kFlagMask) ? uint64_t(h->width) * h->height : 0;
  // The size must match exactly. A 10 x 4 image at 16 bits with a mask needs 24 + 240 + 40 = 304
  // bytes; 303 is refused as truncated and 305 as too long.
  const uint64_t need = kLvimHeaderBytes + *pixelBytes + maskBytes;
  if (fileBytes < need) {
    *why = "truncated: " + std::to_string(fileBytes) + " bytes where a " + size + " image needs " +
           std::to_string(need);
    return false;
  }
  if (fileBytes > need) {
    *why = std::to_string(fileBytes - need) + " bytes more than a " + size + " image has";
    return false;
  }
  return true;
}

// The first 16-bit sample above the host's full scale, or -1.
int64_t FirstSampleAbove16BitScale(const std::vector<uint8_t>& pixels) {
  // Steps through byte pairs, low byte first: 00 80 is 32768 and passes, 01 80 is 32769 and is
  // reported. The result counts samples, not bytes.
  for (size_t i = 0; i + 1 < pixels.size(); i += 2) {
    const uint16_t s = uint16_t(pixels[i] | pixels[i + 1] << 8);
    if (s > kHost16Full) return int64_t(i / 2);
  }
  return -1;
}

// Returns false so that callers can report and leave in one statement; error may be null.
bool Fail(std::string* error, const std::string& path, const std::string& why) {
  if (error) *error = path + ": " + why;
  return false;
}

}  // namespace

bool ReadLvimFile(const std::string& path, LvimImage* image, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // With an error code passed in, status does not throw. A path whose status cannot be found out
  // also counts as not existing here.
  if (!fs::exists(status)) return Fail(error, path, "no such file");
  if (fs::is_directory(status)) return Fail(error, path, "a folder, not an image file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, path, "cannot be opened");
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  in.seekg(0, std::ios::beg);
  // tellg gives -1 when the stream has failed, which must be caught before the conversion to an
  // unsigned size.
  if (end < 0) return Fail(error, path, "cannot be read");
  const uint64_t fileBytes = uint64_t(end);

  uint8_t bytes[kLvimHeaderBytes] = {0};
  in.read(reinterpret_cast<char*>(bytes), std::streamsize(std::min<uint64_t>(fileBytes, sizeof bytes)));
  Header h;
  uint64_t pixelBytes = 0;
  std::string why;
  if (!CheckHeader(bytes, fileBytes, &h, &pixelBytes, &why)) return Fail(error, path, why);

  // Filled locally and moved out at the end, so a failure on the way leaves the caller's image as
  // it was.
  LvimImage read;
  read.width = int32_t(h.width);
  read.height = int32_t(h.height);
  read.depth = int32_t(h.depth);
  try {
    read.pixels.resize(size_t(pixelBytes));
    if (h.flags & kFlagMask) read.mask.resize(size_t(h.width) * h.height);
  } catch (const std::bad_alloc&) {
    return Fail(error, path, "not enough memory for its pixels");
  }
  in.read(reinterpret_cast<char*>(read.pixels.data()), std::streamsize(read.pixels.size()));
  if (!read.mask.empty()) in.read(reinterpret_cast<char*>(read.mask.data()), std::streamsize(read.mask.size()));
  // A short read sets the stream's fail state and it stays set, so this one test covers the
  // header, pixel and mask reads.
  if (!in) return Fail(error, path, "cannot be read to its end");
  if (read.depth == 16) {
    const int64_t at = FirstSampleAbove16BitScale(read.pixels);
    if (at >= 0) {
      // Three samples make a pixel: at width 4, sample 17 is pixel 5, which is row 1, column 1.
      const int64_t pixel = at / 3;
      return Fail(error, path,
                  "a 16-bit sample above 32768 (row " + std::to_string(pixel / read.width) +
                      ", column " + std::to_string(pixel % read.width) +
                      "); host images hold 16-bit samples in 0..32768");
    }
  }
  *image = std::move(read);
  return true;
}

bool WriteLvimFile(const std::string& path, const LvimImage& image, std::string* error) {
  // The sides are tested first, so the size_t conversions in the later terms never see a negative
  // number.
  const bool sized = image.width > 0 && image.height > 0 &&
                     (image.depth == 8 || image.depth == 16 || image.depth == 32) &&
                     image.pixels.size() == image.sampleCount() * image.bytesPerSample() &&
                     (image.mask.empty() || image.mask.size() == size_t(image.width) * image.height);
  if (!sized) return Fail(error, path, "the image to write is inconsistent");

  uint8_t header[kLvimHeaderBytes];
  std::memcpy(header, kMagic, 4);
  PutU32(header + 4, kVersion);
  PutU32(header + 8, uint32_t(image.width));
  PutU32(header + 12, uint32_t(image.height));
  PutU32(header + 16, uint32_t(image.depth));
  PutU32(header + 20, image.mask.empty() ? 0 : kFlagMask);

  const std::string temporary = path + ".partial";
  {
    // The inner block ends the stream's life, closing the file before the rename below; Windows
    // may refuse to rename a file that is still open.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return Fail(error, path, "cannot be written (" + temporary + " cannot be made)");
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    out.write(reinterpret_cast<const char*>(image.pixels.data()), std::streamsize(image.pixels.size()));
    out.write(reinterpret_cast<const char*>(image.mask.data()), std::streamsize(image.mask.size()));
    // Pushes buffered bytes out now, so that a write error shows in the test that follows.
    out.flush();
    if (!out) {
      out.close();
      std::remove(temporary.c_str());
      return Fail(error, path, "cannot be written (disk full?)");
    }
  }
  std::error_code ec;
  // Replaces an existing file at path. The temporary lies in the same folder, so no copy between
  // volumes is needed.
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::remove(temporary.c_str());
    return Fail(error, path, "cannot be replaced (" + ec.message() + ")");
  }
  return true;
}
