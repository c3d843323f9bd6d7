// Reference copy for the equivalence tests: The 3x3 filters as first written,
// in its straightforward form, kept unchanged (in namespace reference) so
// that the fast code can be compared with it bit for bit.
// The 3x3 filters that reshape Tovric's edge map, and a squared box blur.
// Each reads only the plane as it was on entry; a neighbour outside the
// plane is the edge cell.
#pragma once

#include "pitypes.h"

// Every value becomes its sum of differences to its left, lower and upper
// neighbours (no right-hand term).

namespace reference {

void EdgeFilter(int32 width, int32 height, float* plane);
// Every value becomes the largest of 0 and its 3x3 neighbourhood.
void MaxFilter3x3(int32 width, int32 height, float* plane);
// Every value becomes the smallest of 1 and its 3x3 neighbourhood. The
// border cells are computed like the interior, with the edge cells standing
// in for the missing neighbours.
void MinFilter3x3(int32 width, int32 height, float* plane);
// Vertical then horizontal mean over 2 x radius + 1 cells, then squared.
// A radius below 0 gives 0 everywhere.
void BoxBlurSquared(int32 width, int32 height, int32 radius, float* plane);

// The three filters from src into dst (both width x height, distinct), for a
// caller that owns its scratch plane; the same bits as the in-place forms.
void EdgeFilterInto(int32 width, int32 height, const float* src, float* dst);
void MaxFilter3x3Into(int32 width, int32 height, const float* src, float* dst);
void MinFilter3x3Into(int32 width, int32 height, const float* src, float* dst);

}  // namespace reference
