/*
 * Keeps the host's picture as one packed byte buffer, with a selection mask and a filter rectangle
 * beside it. Create sets the geometry that the other methods compute offsets from, so it has to
 * succeed before samples are read or written. Sample and SetSample convert between the stored
 * depth and double.
 */
#include "host_image.h"

#include <cstring>
#include <new>

// Everything is reset first, so a failed call also drops the former picture, selection and filter
// rectangle. 100 × 50 with transparency at 16 bits takes 100 * 50 * 4 * 2 = 40000 bytes.
bool HostImage::Create(int32 width, int32 height, int32 depth, bool transparency) {
  *this = HostImage();
  if (width < 1 || height < 1 || (depth != 8 && depth != 16 && depth != 32)) return false;
  const int64 planes = transparency ? 4 : 3;
  const int64 bytes = int64(width) * height * planes * (depth / 8);
  if (bytes > kMaxBytes) return false;
  try {
    pixels_.assign(size_t(bytes), 0);
  } catch (const std::bad_alloc&) {
    pixels_.clear();
    return false;
  }
  width_ = width;
  height_ = height;
  depth_ = depth;
  planes_ = int32(planes);
  filterRect_ = VRect{0, 0, height, width};
  return true;
}

double HostImage::Sample(int32 v, int32 h, int32 plane) const {
  const uint8* p = PixelAt(v, h) + size_t(plane) * size_t(bytesPerSample());
  switch (depth_) {
    case 8: return *p;
    case 16: {
      uint16 s;
      // Copied bytewise, because the buffer is an array of bytes and not of uint16 objects.
      std::memcpy(&s, p, 2);
      return s;
    }
    default: {
      float f;
      std::memcpy(&f, p, 4);
      return f;
    }
  }
}

// Nothing is clamped or rounded here: the caller passes values in the depth's range, and fractions
// are cut off at 8 and 16 bits.
void HostImage::SetSample(int32 v, int32 h, int32 plane, double value) {
  uint8* p = PixelAt(v, h) + size_t(plane) * size_t(bytesPerSample());
  switch (depth_) {
    case 8: *p = uint8(value); break;
    case 16: {
      uint16 s = uint16(value);
      std::memcpy(p, &s, 2);
      break;
    }
    default: {
      float f = float(value);
      std::memcpy(p, &f, 4);
      break;
    }
  }
}

void HostImage::FillSynthetic() {
  const double full = depth_ == 8 ? 255.0 : depth_ == 16 ? 32768.0 : 1.0;
  for (int32 v = 0; v < height_; ++v) {
    for (int32 h = 0; h < width_; ++h) {
      // At width 5 and 8 bits, column 1 gives 0.25 * 255 = 63.75, stored as 64. A single column or
      // row stays at 0 instead of dividing by zero.
      const double x = width_ > 1 ? double(h) / (width_ - 1) : 0.0;
      const double y = height_ > 1 ? double(v) / (height_ - 1) : 0.0;
      double rgb[3] = {x, y, (x + y) / 2};
      for (int32 p = 0; p < 3; ++p) {
        double s = rgb[p] * full;
        // Integer samples at whole values; 32-bit ones cover 0..1.
        SetSample(v, h, p, depth_ == 32 ? s : double(int64(s + 0.5)));
      }
      if (planes_ == 4) SetSample(v, h, 3, h == 0 ? 0.0 : full);
    }
  }
}

bool HostImage::SetSelection(const std::vector<uint8>& mask, bool floating) {
  if (mask.size() != size_t(width_) * size_t(height_)) return false;
  selection_ = mask;
  floating_ = floating;
  return true;
}

void HostImage::ClearSelection() {
  selection_.clear();
  floating_ = false;
}

bool HostImage::SetFilterRect(const VRect& r) {
  // Bottom and right are exclusive: at height 100 a bottom of 100 passes and 101 does not.
  if (r.top < 0 || r.left < 0 || r.bottom > height_ || r.right > width_ || r.top >= r.bottom ||
      r.left >= r.right)
    return false;
  filterRect_ = r;
  return true;
}
