// Reference copy for the equivalence tests: Tovric's operator as first written,
// in its straightforward form, kept unchanged (in namespace reference) so
// that the fast code can be compared with it bit for bit.
// Tovric's local tone mapping operator: gamma, luminance statistics, a
// blurred luminance and an edge map, then one curve per pixel. In place on
// an interleaved RGB buffer of width x height pixels.
#pragma once

#include <cstddef>

#include "pitypes.h"

// Packed buffers; the preview's entry points. They read the settings behind
// gParameters, clear gHistogram, report progress (ToneMap8: 40, 50, 100;
// the others: 100) and write their results only while gShowProcessed is 1,
// leaving the gamma stage's work otherwise.

namespace reference {

void ToneMap8(int32 width, int32 height, uint8* rgb);
void ToneMap16(int32 width, int32 height, uint16* rgb);
void ToneMap32(int32 width, int32 height, float* rgb);

// The integer output conversions: full at or above full scale, nearest with
// halves to even above 0, else 0 (NaN included).
uint8 ClampToByte(double t);
uint16 ClampTo15Bit(double t);

// The image pass's entry points: rows rowStride samples apart (at least
// 3 x width), results always written, whatever the preview switch shows.
// All working memory is taken before the buffer is touched: false means it
// could not be had and the buffer is exactly as it was.
bool ToneMapImage(uint8* rgb, int32 width, int32 height, size_t rowStride);
bool ToneMapImage(uint16* rgb, int32 width, int32 height, size_t rowStride);
bool ToneMapImage(float* rgb, int32 width, int32 height, size_t rowStride);

}  // namespace reference
