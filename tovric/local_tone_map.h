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

// The same for an image of width x height processed at half size: the
// operator runs on (width / 2) x (height / 2) pixels, each the top-left
// pixel of its 2x2 block, and each result is written over every pixel of
// its block (an odd last row or column repeating the last ones). The
// host's image is read as the operator goes and written only once the
// operator has had all its memory: false leaves it exactly as it was.
bool ToneMapImageAtHalfSize(uint8* image, int32 width, int32 height, size_t rowStride);
bool ToneMapImageAtHalfSize(uint16* image, int32 width, int32 height, size_t rowStride);
bool ToneMapImageAtHalfSize(float* image, int32 width, int32 height, size_t rowStride);
