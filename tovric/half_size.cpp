#include "half_size.h"

#include <cstring>

namespace {

size_t PackedRow(int32 width) { return static_cast<size_t>(width > 0 ? width : 0) * 3; }

// One row of the expansion: each half-size pixel twice, the last one also
// for an odd width's last column.
template <typename Sample>
void ExpandRow(int32 width, int32 halfWidth, const Sample* src, Sample* dst) {
  const int32 pairs = width / 2;  // equal to halfWidth
  for (int32 j = 0; j < pairs; ++j, src += 3, dst += 6) {
    const Sample a = src[0], b = src[1], c = src[2];
    dst[0] = a;
    dst[1] = b;
    dst[2] = c;
    dst[3] = a;
    dst[4] = b;
    dst[5] = c;
  }
  if (width > 2 * halfWidth) {
    dst[0] = src[-3];
    dst[1] = src[-2];
    dst[2] = src[-1];
  }
}

}  // namespace

template <typename Sample>
void HalveImageRows(int32 width, int32 height, const Sample* source, size_t rowStride,
                    Sample* half) {
  const int32 halfWidth = width / 2;
  const int32 halfHeight = height / 2;
  if (halfWidth <= 0 || halfHeight <= 0) return;
  for (int32 i = 0; i < halfHeight; ++i) {
    const Sample* src = source + static_cast<size_t>(2 * i) * rowStride;
    Sample* dst = half + static_cast<size_t>(i) * PackedRow(halfWidth);
    for (int32 j = 0; j < halfWidth; ++j, src += 6, dst += 3) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
    }
  }
}

template void HalveImageRows<uint8>(int32, int32, const uint8*, size_t, uint8*);
template void HalveImageRows<uint16>(int32, int32, const uint16*, size_t, uint16*);
template void HalveImageRows<float>(int32, int32, const float*, size_t, float*);

// Each pair of output rows (and an odd height's last row) repeats one
// half-size row: the row is expanded once and then copied.
template <typename Sample>
void ExpandImageRows(int32 width, int32 height, Sample* destination, size_t rowStride,
                     const Sample* half) {
  const int32 halfWidth = width / 2;
  const int32 halfHeight = height / 2;
  if (halfWidth <= 0 || halfHeight <= 0) return;
  const size_t rowBytes = static_cast<size_t>(width) * 3 * sizeof(Sample);
  for (int32 i = 0; i < height; ++i) {
    const int32 source = (i >> 1) < halfHeight - 1 ? (i >> 1) : halfHeight - 1;
    Sample* dst = destination + static_cast<size_t>(i) * rowStride;
    const int32 previous = ((i - 1) >> 1) < halfHeight - 1 ? ((i - 1) >> 1) : halfHeight - 1;
    if (i > 0 && previous == source) {
      std::memcpy(dst, dst - rowStride, rowBytes);
    } else {
      ExpandRow(width, halfWidth, half + static_cast<size_t>(source) * PackedRow(halfWidth), dst);
    }
  }
}

template void ExpandImageRows<uint8>(int32, int32, uint8*, size_t, const uint8*);
template void ExpandImageRows<uint16>(int32, int32, uint16*, size_t, const uint16*);
template void ExpandImageRows<float>(int32, int32, float*, size_t, const float*);

void HalveImage8(int32 width, int32 height, const uint8* source, uint8* half) {
  HalveImageRows(width, height, source, PackedRow(width), half);
}
void HalveImage16(int32 width, int32 height, const uint16* source, uint16* half) {
  HalveImageRows(width, height, source, PackedRow(width), half);
}
void HalveImage32(int32 width, int32 height, const float* source, float* half) {
  HalveImageRows(width, height, source, PackedRow(width), half);
}

void ExpandImage8(int32 width, int32 height, uint8* destination, const uint8* half) {
  ExpandImageRows(width, height, destination, PackedRow(width), half);
}
void ExpandImage16(int32 width, int32 height, uint16* destination, const uint16* half) {
  ExpandImageRows(width, height, destination, PackedRow(width), half);
}
void ExpandImage32(int32 width, int32 height, float* destination, const float* half) {
  ExpandImageRows(width, height, destination, PackedRow(width), half);
}
