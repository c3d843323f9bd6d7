// The multi-scale luminance blur of Tovric's operator: decimation by 4,
// repeated four-neighbour smoothing on the grid, one coarser level, then
// replication back to full size and four-neighbour averaging.
#pragma once

#include <cstdint>

#include "pitypes.h"
#include "working_memory.h"

// Sets the pass counts: 2 x gBlurRadius smoothing passes on each grid and
// gBlurRadius / 2 averaging passes on each plane (none when 0 or less).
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

// The same blur in two steps, for a caller that decimates the plane itself
// (the operator takes the grid cells while it gathers its statistics) and
// that must have all its memory before it changes anything.
class LuminanceBlur {
 public:
  // All scratch for a width x height plane (both at least 1) blurred with
  // this value of gBlurRadius; false when the heap refuses it.
  bool Allocate(int32 width, int32 height, int32 radius);

  // The grid of the plane: cell (l, m) takes the plane's value at row 4l,
  // column 4m, for l < GridHeight() and m < GridWidth().
  float* Grid() { return grid_[0].get(); }
  int32 GridWidth() const { return gridWidth_; }
  int32 GridHeight() const { return gridHeight_; }
  // Fills the grid from a whole plane.
  void DecimateFrom(const float* plane);

  // Everything after the decimation, with the pass counts from gBlurRadius
  // and the coarser level as gBlurRecursed says: the result fills plane.
  void Finish(int32 spare, float* plane);

 private:
  int32 width_ = 0, height_ = 0;
  int32 gridWidth_ = 0, gridHeight_ = 0;
  int32 innerWidth_ = 0, innerHeight_ = 0;
  WorkingArray<float> grid_[2], inner_[2], chain_, sparePlane_;
};
