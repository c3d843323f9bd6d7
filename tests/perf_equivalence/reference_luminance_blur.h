// Reference copy for the equivalence tests: The luminance blur as first written,
// in its straightforward form, kept unchanged (in namespace reference) so
// that the fast code can be compared with it bit for bit.
// The multi-scale luminance blur of Tovric's operator: decimation by 4,
// repeated four-neighbour smoothing on the grid, one coarser level, then
// replication back to full size and four-neighbour averaging.
#pragma once

#include <cstdint>

#include "pitypes.h"

// Sets the pass counts: 2 x gBlurRadius smoothing passes on each grid and
// gBlurRadius / 2 averaging passes on each plane (none when 0 or less).

namespace reference {

extern int32 gBlurRadius;
// 0: the next blur makes one coarser level by calling itself, and sets this
// to 1 just before; it is never cleared here (the operator clears it).
extern int32 gBlurRecursed;

// Replaces the plane by its smoothing. The spare value is handed unchanged
// to the coarser level and has no other use. Planes too small for a grid
// (a side below 16, or below 4 on the coarser level) are blurred with a
// grid side of 1 there: the plane comes back the same size, smoothed and
// finite, and nothing outside it is read. Leaves the plane as it was when
// its scratch memory cannot be had.
void BlurLuminance(int32 width, int32 height, int32 spare, float* plane);

// Scratch memory for a blur that allocates nothing itself, in floats:
// one array of the plane's size and two of each grid's size.
struct BlurScratchSize {
  uint64_t plane;
  uint64_t grid;
  uint64_t innerGrid;
};
BlurScratchSize BlurScratchSizeFor(int32 width, int32 height);

struct BlurScratch {
  float* plane;      // BlurScratchSize::plane floats
  float* grid[2];    // BlurScratchSize::grid floats each
  float* innerGrid[2];  // BlurScratchSize::innerGrid floats each
};

// BlurLuminance with the caller's scratch; the same bits.
void BlurLuminanceWith(int32 width, int32 height, int32 spare, float* plane,
                       const BlurScratch& scratch);

}  // namespace reference
