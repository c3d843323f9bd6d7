// Reference copy for the equivalence tests: The gamma stage as first written,
// in its straightforward form, kept unchanged (in namespace reference) so
// that the fast code can be compared with it bit for bit.
// The gamma stage: a power-law correction of every sample of an interleaved
// RGB buffer, in place, with the exponent 1/gamma. The first step of both
// plug-ins' operators.
#pragma once

#include <cstddef>

#include "pitypes.h"

// Packed buffers of width x height pixels, three samples each. A gamma of
// exactly 1 (after the clamp to 0..10) leaves every bit as it was.

namespace reference {

void ApplyGamma8(uint8* rgb, int32 width, int32 height, float gamma);
void ApplyGamma16(uint16* rgb, int32 width, int32 height, float gamma);
void ApplyGamma32(float* rgb, int32 width, int32 height, float gamma);

// The same for rows that start rowStride samples apart (at least 3 x width).
// They return false, with the buffer untouched, when the lookup table cannot
// be allocated, so that a caller can give the host its image back unchanged.
bool GammaCorrectRows(uint8* rgb, int32 width, int32 height, size_t rowStride, float gamma);
bool GammaCorrectRows(uint16* rgb, int32 width, int32 height, size_t rowStride, float gamma);
bool GammaCorrectRows(float* rgb, int32 width, int32 height, size_t rowStride, float gamma);

}  // namespace reference
