// The multi-scale luminance blur of Tovric's operator: decimation by 4,
// repeated four-neighbour smoothing on the grid, one coarser level, then
// replication back to full size and four-neighbour averaging.
#pragma once

#include <cstdint>
#include <optional>

#include "pass_chain.h"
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

// The plane that a grid fills by replication, each value times `scale`
// (as PlaneRows): each grid cell fills its 4x4 block, and the last grid row
// and column also the leftover rows and columns.
class ReplicatedRows : public RowSource {
 public:
  ReplicatedRows(const float* grid, int32 gridWidth, int32 gridHeight, float scale)
      : grid_(grid), gridWidth_(gridWidth), gridHeight_(gridHeight), scale_(scale) {}
  void Fill(int32 row, int32 first, int32 count, float* out) override;

 private:
  const float* grid_;
  int32 gridWidth_, gridHeight_;
  float scale_;
};

// The replication of a grid onto a plane and the averaging passes there,
// run as chains of passes (pass_chain.h): every chain but the last into
// planes, the last one row by row to its caller, strip by strip.
class AveragingChains {
 public:
  // lastInput and other: free planes of width x height for the chains
  // before the last (the one before the last writes lastInput); NULL where
  // LeadingPlanes says none is needed.
  AveragingChains(const float* grid, int32 gridWidth, int32 gridHeight, int32 width, int32 height,
                  int64_t passes, float* lastInput, float* other, float* chainScratch);

  // Planes needed before the last chain (0, 1 or 2), and its scratch.
  static int LeadingPlanes(int32 width, int64_t passes);
  static uint64_t ScratchFloats(int32 width, int64_t passes);

  // The chains before the last, once.
  void RunLeading();
  // The width of the last chain's strips.
  int32 StripWidth() const { return plan_.stripWidth; }
  // The last chain over columns [first, end); then RowInto for rows 0, 1,
  // ... gives each row of the result for those columns.
  void BeginStrip(int32 first, int32 end);
  void RowInto(int32 row, float* out) { chain_->RowInto(row, out); }

 private:
  int LastPasses() const;

  const float* grid_;
  int32 gridWidth_, gridHeight_, width_, height_;
  int64_t passes_;
  float* lastInput_;
  float* other_;
  float* chainScratch_;
  ChainPlan plan_;
  int64_t chains_;
  RowKernel kernels_[kMaxChainPasses];
  std::optional<PlaneRows> planeRows_;
  std::optional<ReplicatedRows> replicated_;
  std::optional<PassChain> chain_;
};

// The same blur in steps, for a caller that decimates the plane itself
// (the operator takes the grid cells while it gathers its statistics),
// must have all its memory before it changes anything, and takes the
// blurred rows as they come.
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

  // Everything after the decimation up to the full-size plane, with the
  // pass counts from gBlurRadius and the coarser level as gBlurRecursed
  // says. The full-size rows then come from FullSize() strip by strip.
  void Prepare(int32 spare);
  AveragingChains& FullSize() { return *fullSize_; }

  // Prepare, then the whole result into plane.
  void Finish(int32 spare, float* plane);

 private:
  int32 width_ = 0, height_ = 0;
  int32 gridWidth_ = 0, gridHeight_ = 0;
  int32 innerWidth_ = 0, innerHeight_ = 0;
  WorkingArray<float> grid_[2], inner_[2], chain_, spare_[2];
  std::optional<AveragingChains> fullSize_;
};
