// The half-size path of Tovric's image pass: point sampling down to half
// size and pixel repetition back up. Interleaved RGB, three samples a pixel.
#pragma once

#include <cstddef>

#include "pitypes.h"

// width and height are the full-size source's; half receives
// (width / 2) x (height / 2) packed pixels, each the top-left pixel of its
// 2x2 block, copied unchanged.
void HalveImage8(int32 width, int32 height, const uint8* source, uint8* half);
void HalveImage16(int32 width, int32 height, const uint16* source, uint16* half);
void HalveImage32(int32 width, int32 height, const float* source, float* half);

// width and height are the full-size destination's; half holds
// (width / 2) x (height / 2) packed pixels, both sides at least 1. Every
// destination pixel is written; an odd last row or column repeats the last
// half-size row or column.
void ExpandImage8(int32 width, int32 height, uint8* destination, const uint8* half);
void ExpandImage16(int32 width, int32 height, uint16* destination, const uint16* half);
void ExpandImage32(int32 width, int32 height, float* destination, const float* half);

// The same with full-size rows rowStride samples apart (at least 3 x width);
// the half-size buffer is always packed.
template <typename Sample>
void HalveImageRows(int32 width, int32 height, const Sample* source, size_t rowStride,
                    Sample* half);
template <typename Sample>
void ExpandImageRows(int32 width, int32 height, Sample* destination, size_t rowStride,
                     const Sample* half);

// Spans for a caller that runs the operator on the half-size image a row
// and a span of columns at a time, reading the host's image and writing it
// back as it goes. HalveSpan: half-size pixels [first, end) of half-size row
// `row` from the full-size source. ExpandSpanInto: those pixels (span holds
// pixels first .. end - 1) over every full-size pixel they cover, the odd
// last row and column included where the span reaches them. Whole rows
// are stored past the cache; FinishExpansion makes those stores visible to
// everyone once the image is done.
template <typename Sample>
void HalveSpan(const Sample* source, size_t rowStride, int32 row, int32 first, int32 end,
               Sample* out);
template <typename Sample>
void ExpandSpanInto(int32 width, int32 height, Sample* destination, size_t rowStride, int32 row,
                    int32 first, int32 end, const Sample* span);
void FinishExpansion();
