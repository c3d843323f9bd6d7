// The image the host owns: RGB at 8, 16 or 32 bits per sample, with an
// optional transparency plane (a layer) and an optional selection mask.
// Samples are stored interleaved, pixel by pixel, rows packed.
#pragma once

#include <cstddef>
#include <vector>

#include "pitypes.h"

class HostImage {
 public:
  // Largest image the host keeps (bytes of pixel data).
  static constexpr int64 kMaxBytes = int64(1) << 30;

  // False (and the image left empty) for sizes below 1, depths other than
  // 8, 16, 32, or more pixel data than kMaxBytes.
  bool Create(int32 width, int32 height, int32 depth, bool transparency);

  int32 width() const { return width_; }
  int32 height() const { return height_; }
  int32 depth() const { return depth_; }
  int32 planes() const { return planes_; }
  bool hasTransparency() const { return planes_ == 4; }
  int32 bytesPerSample() const { return depth_ / 8; }
  size_t pixelBytes() const { return size_t(planes_) * size_t(bytesPerSample()); }
  size_t rowBytes() const { return pixelBytes() * size_t(width_); }
  bool Contains(int64 v, int64 h) const { return v >= 0 && h >= 0 && v < height_ && h < width_; }

  uint8* PixelAt(int32 v, int32 h) { return pixels_.data() + size_t(v) * rowBytes() + size_t(h) * pixelBytes(); }
  const uint8* PixelAt(int32 v, int32 h) const {
    return pixels_.data() + size_t(v) * rowBytes() + size_t(h) * pixelBytes();
  }
  // Raw sample values: 0..255, 0..32768 (the host's 16-bit range) or floats.
  double Sample(int32 v, int32 h, int32 plane) const;
  void SetSample(int32 v, int32 h, int32 plane, double value);

  // A deterministic test picture: smooth ramps per channel, opaque where the
  // image has transparency except for a transparent left column.
  void FillSynthetic();

  // Selection: one byte per pixel, 255 selected, 0 not. A floating
  // selection is a selection the host has lifted off the image.
  bool hasSelection() const { return !selection_.empty(); }
  bool isFloating() const { return floating_; }
  // False when the mask is not width × height bytes.
  bool SetSelection(const std::vector<uint8>& mask, bool floating);
  void ClearSelection();
  uint8 SelectionAt(int32 v, int32 h) const {
    return selection_.empty() ? 255 : selection_[size_t(v) * size_t(width_) + size_t(h)];
  }

  // The area the filter works on; the whole image after Create.
  VRect filterRect() const { return filterRect_; }
  // False (and unchanged) for an empty rectangle or one reaching outside.
  bool SetFilterRect(const VRect& rect);

  const std::vector<uint8>& pixels() const { return pixels_; }
  std::vector<uint8>& pixels() { return pixels_; }

 private:
  int32 width_ = 0, height_ = 0, depth_ = 0, planes_ = 0;
  std::vector<uint8> pixels_;
  std::vector<uint8> selection_;
  bool floating_ = false;
  VRect filterRect_{0, 0, 0, 0};
};
