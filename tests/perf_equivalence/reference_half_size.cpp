// Reference copy for the equivalence tests: The half-size path as first written,
// in its straightforward form, kept unchanged (in namespace reference) so
// that the fast code can be compared with it bit for bit.
#include "reference_half_size.h"

namespace reference {

namespace {
// Counted in samples, not bytes: width 5 gives 15. A negative width counts as 0, because the cast
// to size_t would otherwise make it a huge stride.
size_t PackedRow(int32 width) { return static_cast<size_t>(width > 0 ? width : 0) * 3; }
}  // namespace

// Keeps the top-left pixel of each 2x2 block, without averaging. An odd last column or row is
// dropped: 5x5 becomes 2x2, taken from rows and columns 0 and 2. rowStride applies to the source
// only; half is written packed.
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

// width and height are those of the full image, and each half-size pixel fills a 2x2 block of it.
template <typename Sample>
void ExpandImageRows(int32 width, int32 height, Sample* destination, size_t rowStride,
                     const Sample* half) {
  const int32 halfWidth = width / 2;
  const int32 halfHeight = height / 2;
  // With a side below 2 there is no half-size pixel to copy, so the destination stays as it was;
  // past this point the clamps below cannot give -1.
  if (halfWidth <= 0 || halfHeight <= 0) return;
  for (int32 i = 0; i < height; ++i) {
    // The clamp serves an odd height: with height 5, rows 0 to 4 read half rows 0, 0, 1, 1, 1.
    // Unclamped, row 4 would read past the end of half.
    const int32 row = (i >> 1) < halfHeight - 1 ? (i >> 1) : halfHeight - 1;
    const Sample* src = half + static_cast<size_t>(row) * PackedRow(halfWidth);
    Sample* dst = destination + static_cast<size_t>(i) * rowStride;
    for (int32 j = 0; j < width; ++j, dst += 3) {
      const int32 column = (j >> 1) < halfWidth - 1 ? (j >> 1) : halfWidth - 1;
      const Sample* px = src + static_cast<size_t>(column) * 3;
      dst[0] = px[0];
      dst[1] = px[1];
      dst[2] = px[2];
    }
  }
}

// The template bodies are in this .cpp, so other sources can link only to the sample types
// instantiated here.
template void HalveImageRows<uint8>(int32, int32, const uint8*, size_t, uint8*);
template void HalveImageRows<uint16>(int32, int32, const uint16*, size_t, uint16*);
template void HalveImageRows<float>(int32, int32, const float*, size_t, float*);
template void ExpandImageRows<uint8>(int32, int32, uint8*, size_t, const uint8*);
template void ExpandImageRows<uint16>(int32, int32, uint16*, size_t, const uint16*);
template void ExpandImageRows<float>(int32, int32, float*, size_t, const float*);

// The stride comes from the full width, so an odd last column is still stepped over.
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

}  // namespace reference
