#include "luminance_blur.h"

#include <algorithm>

#include "operator_kernels.h"
#include "pass_chain.h"

int32 gBlurRadius = 0;
int32 gBlurRecursed = 0;

namespace {

// A grid side is a quarter of the plane's side; a plane side below 4 still
// gets one cell, which then covers the whole side.
int32 GridSide(int32 side) { return side / 4 > 0 ? side / 4 : 1; }

uint64_t Cells(int32 width, int32 height) { return uint64_t(width) * uint64_t(height); }

// The averaging passes' neighbours are each multiplied by 1/4.
constexpr float kQuarterScale = 0.25f;

int64_t SmoothingPasses(int32 radius) { return 2 * int64_t(radius); }
int64_t AveragingPasses(int32 radius) { return radius / 2; }

// Chains needed for a number of passes at a plan's chain length (at least
// one, which for no passes only copies its source).
int64_t Chains(int64_t passes, const ChainPlan& plan) {
  if (passes <= 0) return 1;
  return (passes + plan.chainPasses - 1) / plan.chainPasses;
}

// Each grid cell takes the top-left value of its 4x4 block; the leftover
// columns and rows beyond the last full block are never read.
void Decimate(const float* plane, int32 width, float* grid, int32 gridWidth, int32 gridHeight) {
  for (int32 l = 0; l < gridHeight; ++l) {
    const float* src = plane + size_t(l) * 4 * size_t(width);
    float* dst = grid + size_t(l) * size_t(gridWidth);
    for (int32 m = 0; m < gridWidth; ++m) dst[m] = src[size_t(m) * 4];
  }
}

// The plane that a grid fills by replication: each grid cell fills its 4x4
// block, and the last grid row and column also the leftover rows and
// columns.
// Each value times `scale`, as PlaneRows.
class ReplicatedRows : public RowSource {
 public:
  ReplicatedRows(const float* grid, int32 gridWidth, int32 gridHeight, float scale)
      : grid_(grid), gridWidth_(gridWidth), gridHeight_(gridHeight), scale_(scale) {}

  void Fill(int32 row, int32 first, int32 count, float* out) override {
    const int32 l = std::min(row / 4, gridHeight_ - 1);
    const float* src = grid_ + size_t(l) * size_t(gridWidth_);
    const int32 end = first + count;
    // Whole blocks of four cells from each grid cell but the last, which
    // covers the rest of the row.
    int32 c = first;
    for (int32 m = first / 4; m < gridWidth_ - 1 && c < end; ++m) {
      const float v = src[m] * scale_;
      const int32 blockEnd = std::min(end, 4 * m + 4);
      for (; c < blockEnd; ++c) out[c - first] = v;
    }
    const float last = src[gridWidth_ - 1] * scale_;
    for (; c < end; ++c) out[c - first] = last;
  }

 private:
  const float* grid_;
  int32 gridWidth_, gridHeight_;
  float scale_;
};

// The smoothing passes on a grid, chain by chain, alternating between the
// grid and its twin as the passes once wrote into a second array and
// copied it back: the result is in the one returned, the other is free.
float* SmoothGrid(float* grid, float* twin, int32 width, int32 height, int64_t passes,
                  float* chainScratch) {
  RowKernel kernels[kMaxChainPasses];
  std::fill(kernels, kernels + kMaxChainPasses, ActiveKernels().smooth);
  const ChainPlan plan = PlanChains(width, passes);
  while (passes > 0) {
    const int n = int(std::min<int64_t>(passes, plan.chainPasses));
    PlaneRows source(grid, width);
    RunChainInto(source, kernels, n, width, height, plan, chainScratch, twin);
    std::swap(grid, twin);
    passes -= n;
  }
  return grid;
}

// Replication of a grid onto a width x height plane and the averaging
// passes there, ending in dst; spare is a free plane of the same size for
// more passes than one chain takes (NULL when there are none). Each chain
// reads its input quartered and ends with a pass that writes sums.
void ReplicateAndAverage(const float* grid, int32 gridWidth, int32 gridHeight, int32 width,
                         int32 height, int64_t passes, float* dst, float* spare,
                         float* chainScratch) {
  const ChainPlan plan = PlanChains(width, passes);
  const int64_t chains = Chains(passes, plan);
  const float* previous = nullptr;
  for (int64_t i = 0; i < chains; ++i) {
    // The last chain writes dst; the ones before alternate so that no
    // chain writes the plane it reads.
    float* out = (chains - 1 - i) % 2 == 0 ? dst : spare;
    const int n = int(std::min<int64_t>(std::max<int64_t>(passes, 0), plan.chainPasses));
    const float scale = n > 0 ? kQuarterScale : 1.0f;
    ReplicatedRows replicated(grid, gridWidth, gridHeight, scale);
    PlaneRows planeSource(previous, width, scale);
    RowSource& source = previous ? static_cast<RowSource&>(planeSource) : replicated;
    RowKernel kernels[kMaxChainPasses];
    std::fill(kernels, kernels + n, ActiveKernels().averageQuartered);
    if (n > 0) kernels[n - 1] = ActiveKernels().averageLast;
    RunChainInto(source, kernels, n, width, height, plan, chainScratch, out);
    previous = out;
    passes -= n;
  }
}

uint64_t ChainScratchFor(int32 width, int64_t passes) {
  return ChainScratchFloats(PlanChains(width, passes));
}

bool NeedsSpare(int32 width, int64_t passes) { return Chains(passes, PlanChains(width, passes)) > 1; }

}  // namespace

bool LuminanceBlur::Allocate(int32 width, int32 height, int32 radius) {
  width_ = width;
  height_ = height;
  gridWidth_ = GridSide(width);
  gridHeight_ = GridSide(height);
  innerWidth_ = GridSide(gridWidth_);
  innerHeight_ = GridSide(gridHeight_);
  const int64_t smoothing = SmoothingPasses(radius);
  const int64_t averaging = AveragingPasses(radius);
  const uint64_t chain = std::max({ChainScratchFor(gridWidth_, smoothing),
                                   ChainScratchFor(innerWidth_, smoothing),
                                   ChainScratchFor(gridWidth_, averaging),
                                   ChainScratchFor(width, averaging)});
  for (WorkingArray<float>& g : grid_) g = AllocateWorkingArray<float>(Cells(gridWidth_, gridHeight_));
  for (WorkingArray<float>& g : inner_) g = AllocateWorkingArray<float>(Cells(innerWidth_, innerHeight_));
  chain_ = AllocateWorkingArray<float>(chain);
  const bool spareNeeded = NeedsSpare(width, averaging);
  if (spareNeeded) sparePlane_ = AllocateWorkingArray<float>(Cells(width, height));
  return grid_[0] && grid_[1] && inner_[0] && inner_[1] && chain_ && (!spareNeeded || sparePlane_);
}

void LuminanceBlur::DecimateFrom(const float* plane) {
  Decimate(plane, width_, grid_[0].get(), gridWidth_, gridHeight_);
}

void LuminanceBlur::Finish(int32 /*spare*/, float* plane) {
  const int64_t smoothing = SmoothingPasses(gBlurRadius);
  const int64_t averaging = AveragingPasses(gBlurRadius);
  float* grid = SmoothGrid(grid_[0].get(), grid_[1].get(), gridWidth_, gridHeight_, smoothing,
                           chain_.get());
  float* idle = grid == grid_[0].get() ? grid_[1].get() : grid_[0].get();
  if (gBlurRecursed == 0) {
    gBlurRecursed = 1;
    // The coarser level treats the grid as its plane; the grid's idle twin
    // serves as that level's spare plane. Its own coarser level is skipped,
    // the flag now being 1.
    Decimate(grid, gridWidth_, inner_[0].get(), innerWidth_, innerHeight_);
    const float* inner = SmoothGrid(inner_[0].get(), inner_[1].get(), innerWidth_, innerHeight_,
                                    smoothing, chain_.get());
    ReplicateAndAverage(inner, innerWidth_, innerHeight_, gridWidth_, gridHeight_, averaging, grid,
                        idle, chain_.get());
  }
  ReplicateAndAverage(grid, gridWidth_, gridHeight_, width_, height_, averaging, plane,
                      sparePlane_.get(), chain_.get());
}

void BlurLuminance(int32 width, int32 height, int32 spare, float* plane) {
  if (width <= 0 || height <= 0) return;
  LuminanceBlur blur;
  if (!blur.Allocate(width, height, gBlurRadius)) return;
  blur.DecimateFrom(plane);
  blur.Finish(spare, plane);
}
