// Reference copy for the equivalence tests: Pellimar's curve as first written,
// in its straightforward form, kept unchanged (in namespace reference) so
// that the fast code can be compared with it bit for bit.
// Pellimar's global tone curve, one variant per sample depth. Each maps a
// packed interleaved RGB buffer (width x height pixels, rows of width x 3
// samples) in place with the settings in gParameters, after running the
// gamma stage on it. Width or height of 0 or less leaves the buffer alone.
#pragma once

#include <cstddef>

#include "pitypes.h"

// The white point of the compression curve; the curve's extra factor
// 1 + c / WhitePoint^2 is 1 for every sample an image can hold in practice.

namespace reference {

constexpr double WhitePoint = 1e20;

// 8-bit samples, full scale 255.
void PellimarToneMap8(int32 width, int32 height, uint8* rgb);
// 16-bit samples, full scale 32767 (a host's 32768 reads as just above 1).
void PellimarToneMap16(int32 width, int32 height, uint16* rgb);
// 32-bit float samples, read unscaled and written unclamped.
void PellimarToneMap32(int32 width, int32 height, float* rgb);

// The same curve on rows that start rowStride samples apart (at least
// width x 3); samples between rows are not touched. Returns false, with the
// buffer exactly as it was, when the gamma stage cannot have its table.
bool PellimarToneMapRows(uint8* rgb, int32 width, int32 height, size_t rowStride);
bool PellimarToneMapRows(uint16* rgb, int32 width, int32 height, size_t rowStride);
bool PellimarToneMapRows(float* rgb, int32 width, int32 height, size_t rowStride);

}  // namespace reference
