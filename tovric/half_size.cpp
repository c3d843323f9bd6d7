#include "half_size.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace {

size_t PackedRow(int32 width) { return static_cast<size_t>(width > 0 ? width : 0) * 3; }

// The expansion writes the whole host image once and never reads it back:
// its stores bypass the cache where the destination allows (16 aligned
// bytes), so the lines are not first fetched only to be overwritten.
void StreamBytes(unsigned char* dst, const unsigned char* src, size_t n) {
  size_t head = (16 - (reinterpret_cast<uintptr_t>(dst) & 15)) & 15;
  if (head > n) head = n;
  std::memcpy(dst, src, head);
  size_t i = head;
  for (; i + 16 <= n; i += 16) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
  }
  std::memcpy(dst + i, src + i, n - i);
}

// Pixels [first, first + n) of an expanded row (first even): each
// half-size pixel twice, the last one also for an odd width's last column.
template <typename Sample>
void ExpandSpan(const Sample* src, int32 halfWidth, int32 first, int32 n, Sample* out) {
  const int32 q0 = first >> 1;
  const int32 pairs = (n >> 1) < halfWidth - q0 ? (n >> 1) : halfWidth - q0;
  const Sample* px = src + 3 * static_cast<size_t>(q0);
  for (int32 j = 0; j < pairs; ++j, px += 3, out += 6) {
    const Sample a = px[0], b = px[1], c = px[2];
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = a;
    out[4] = b;
    out[5] = c;
  }
  // The rest: an odd span's end, or an odd width's last column, which
  // repeats the last half-size pixel.
  for (int32 p = 2 * pairs; p < n; ++p, out += 3) {
    const int32 q = (first + p) >> 1;
    const Sample* last = src + 3 * static_cast<size_t>(q < halfWidth ? q : halfWidth - 1);
    out[0] = last[0];
    out[1] = last[1];
    out[2] = last[2];
  }
}

// Pixels expanded at a time, into a buffer that stays in the first-level
// cache while it is copied to every row that repeats it.
constexpr int32 kSpanPixels = 256;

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

// Each pair of output rows (and, for an odd height, the last three) repeats
// one half-size row: each span of it is expanded once and copied to them.
template <typename Sample>
void ExpandImageRows(int32 width, int32 height, Sample* destination, size_t rowStride,
                     const Sample* half) {
  const int32 halfWidth = width / 2;
  const int32 halfHeight = height / 2;
  if (halfWidth <= 0 || halfHeight <= 0) return;
  alignas(16) Sample span[3 * kSpanPixels];
  for (int32 l = 0; l < halfHeight; ++l) {
    const Sample* src = half + static_cast<size_t>(l) * PackedRow(halfWidth);
    const int32 firstRow = 2 * l;
    const int32 lastRow = l == halfHeight - 1 ? height - 1 : 2 * l + 1;
    for (int32 x = 0; x < width; x += kSpanPixels) {
      const int32 n = width - x < kSpanPixels ? width - x : kSpanPixels;
      ExpandSpan(src, halfWidth, x, n, span);
      for (int32 i = firstRow; i <= lastRow; ++i) {
        Sample* dst = destination + static_cast<size_t>(i) * rowStride + 3 * static_cast<size_t>(x);
        StreamBytes(reinterpret_cast<unsigned char*>(dst),
                    reinterpret_cast<const unsigned char*>(span), 3 * sizeof(Sample) * size_t(n));
      }
    }
  }
  // The streamed stores are seen by everyone before the host reads on.
  _mm_sfence();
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
