#include "half_size.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace {

size_t PackedRow(int32 width) { return static_cast<size_t>(width > 0 ? width : 0) * 3; }

// The expansion writes the whole host image once and never reads it back:
// whole rows are stored past the cache where the destination allows (16
// aligned bytes), so the lines are not first fetched only to be overwritten.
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

// n expanded pixels from the half-size pixels at src (available of them):
// output pixel p repeats half-size pixel p / 2, the last one standing in
// past their end (an odd width's last column).
//
// An integer pixel is copied as one word of four samples (its own and the
// next pixel's first), stored twice, overlapping: the second store
// overwrites what the first wrote past the pixel, and the next pair's
// first store what the second did. So every pair but the last, whose word
// would reach past the half-size pixels, takes one load and two stores;
// `out` has room for the last word's excess (kSlack samples). Float pixels
// are copied sample by sample, which measured faster for them.
template <typename Sample>
constexpr size_t kWord = 4 * sizeof(Sample);
constexpr int32 kSlack = 4;

template <typename Sample>
void ExpandPixels(const Sample* src, int32 available, int32 n, Sample* out) {
  const int32 pairs = (n >> 1) < available ? (n >> 1) : available;
  const Sample* px = src;
  int32 j = 0;
  // Pixel j's word reaches into pixel j + 1, which must exist.
  const int32 wordPairs = sizeof(Sample) == 4 ? 0 : (pairs < available ? pairs : available - 1);
  unsigned char word[kWord<Sample>];
  for (; j < wordPairs; ++j, px += 3, out += 6) {
    std::memcpy(word, px, sizeof word);
    std::memcpy(out, word, sizeof word);
    std::memcpy(out + 3, word, sizeof word);
  }
  for (; j < pairs; ++j, px += 3, out += 6) {
    const Sample a = px[0], b = px[1], c = px[2];
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = a;
    out[4] = b;
    out[5] = c;
  }
  for (int32 p = 2 * pairs; p < n; ++p, out += 3) {
    const int32 q = p >> 1;
    const Sample* last = src + 3 * static_cast<size_t>(q < available ? q : available - 1);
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
void HalveSpan(const Sample* source, size_t rowStride, int32 row, int32 first, int32 end,
               Sample* out) {
  const Sample* src = source + static_cast<size_t>(2 * row) * rowStride + 6 * static_cast<size_t>(first);
  for (int32 j = first; j < end; ++j, src += 6, out += 3) {
    out[0] = src[0];
    out[1] = src[1];
    out[2] = src[2];
  }
}

template <typename Sample>
void HalveImageRows(int32 width, int32 height, const Sample* source, size_t rowStride,
                    Sample* half) {
  const int32 halfWidth = width / 2;
  const int32 halfHeight = height / 2;
  if (halfWidth <= 0 || halfHeight <= 0) return;
  for (int32 i = 0; i < halfHeight; ++i) {
    HalveSpan(source, rowStride, i, 0, halfWidth, half + static_cast<size_t>(i) * PackedRow(halfWidth));
  }
}

// The full-size rows of half-size row `row` are 2 row and 2 row + 1, and for
// the last one of an odd height also the image's last row; the columns of
// half-size pixels [first, end) are 2 first .. 2 end - 1, and at the row's
// end of an odd width also the last column.
template <typename Sample>
void ExpandSpanInto(int32 width, int32 height, Sample* destination, size_t rowStride, int32 row,
                    int32 first, int32 end, const Sample* span) {
  const int32 halfWidth = width / 2;
  const int32 halfHeight = height / 2;
  if (halfWidth <= 0 || halfHeight <= 0 || end <= first) return;
  const int32 firstRow = 2 * row;
  const int32 lastRow = row == halfHeight - 1 ? height - 1 : 2 * row + 1;
  const int32 columnEnd = end == halfWidth ? width : 2 * end;
  // Only whole rows are streamed: spans of a row written at different
  // times would leave the cache lines at their ends partly streamed, which
  // costs more than the stores save.
  const bool wholeRow = first == 0 && end == halfWidth;
  alignas(16) Sample expanded[3 * kSpanPixels + kSlack];
  for (int32 x = 2 * first; x < columnEnd; x += kSpanPixels) {
    const int32 n = columnEnd - x < kSpanPixels ? columnEnd - x : kSpanPixels;
    const int32 q = (x >> 1) - first;
    ExpandPixels(span + 3 * static_cast<size_t>(q), end - first - q, n, expanded);
    for (int32 i = firstRow; i <= lastRow; ++i) {
      Sample* dst = destination + static_cast<size_t>(i) * rowStride + 3 * static_cast<size_t>(x);
      const size_t bytes = 3 * sizeof(Sample) * size_t(n);
      if (wholeRow) {
        StreamBytes(reinterpret_cast<unsigned char*>(dst),
                    reinterpret_cast<const unsigned char*>(expanded), bytes);
      } else {
        std::memcpy(dst, expanded, bytes);
      }
    }
  }
}

void FinishExpansion() { _mm_sfence(); }

template <typename Sample>
void ExpandImageRows(int32 width, int32 height, Sample* destination, size_t rowStride,
                     const Sample* half) {
  const int32 halfWidth = width / 2;
  const int32 halfHeight = height / 2;
  if (halfWidth <= 0 || halfHeight <= 0) return;
  for (int32 l = 0; l < halfHeight; ++l) {
    ExpandSpanInto(width, height, destination, rowStride, l, 0, halfWidth,
                   half + static_cast<size_t>(l) * PackedRow(halfWidth));
  }
  FinishExpansion();
}

#define LUMAVEL_HALF_SIZE_FOR(Sample)                                                           \
  template void HalveSpan<Sample>(const Sample*, size_t, int32, int32, int32, Sample*);         \
  template void HalveImageRows<Sample>(int32, int32, const Sample*, size_t, Sample*);          \
  template void ExpandSpanInto<Sample>(int32, int32, Sample*, size_t, int32, int32, int32,     \
                                       const Sample*);                                          \
  template void ExpandImageRows<Sample>(int32, int32, Sample*, size_t, const Sample*);
LUMAVEL_HALF_SIZE_FOR(uint8)
LUMAVEL_HALF_SIZE_FOR(uint16)
LUMAVEL_HALF_SIZE_FOR(float)
#undef LUMAVEL_HALF_SIZE_FOR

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
