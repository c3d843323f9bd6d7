#include "luminance_blur.h"

#include <emmintrin.h>

#include <algorithm>

#include "operator_kernels.h"

int32 gBlurRadius = 0;
int32 gBlurRecursed = 0;

namespace {

// A grid side is a quarter of the plane's side; a plane side below 4 still
// gets one cell, which then covers the whole side.
int32 GridSide(int32 side) { return side / 4 > 0 ? side / 4 : 1; }

uint64_t Cells(int32 width, int32 height) { return uint64_t(width) * uint64_t(height); }

int64_t SmoothingPasses(int32 radius) { return 2 * int64_t(radius); }
int64_t AveragingPasses(int32 radius) { return radius / 2; }

// The averaging passes' neighbours are each multiplied by 1/4.
constexpr float kQuarterScale = 0.25f;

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

uint64_t SmoothingScratchFloats(int32 width, int64_t passes) {
  return ChainScratchFloats(PlanChains(width, passes));
}

// The averaging passes of one level into a plane: dst, with spare for
// chains before the last.
void ReplicateAndAverage(const float* grid, int32 gridWidth, int32 gridHeight, int32 width,
                         int32 height, int64_t passes, float* dst, float* spare,
                         float* chainScratch) {
  AveragingChains chains(grid, gridWidth, gridHeight, width, height, passes, spare, dst,
                         chainScratch);
  chains.RunLeading();
  for (int32 first = 0; first < width; first += chains.StripWidth()) {
    const int32 end = std::min(width, first + chains.StripWidth());
    chains.BeginStrip(first, end);
    for (int32 r = 0; r < height; ++r) {
      chains.RowInto(r, dst + size_t(r) * size_t(width) + size_t(first));
    }
  }
}

}  // namespace

void ReplicatedRows::Fill(int32 row, int32 first, int32 count, float* out) {
  const int32 l = std::min(row / 4, gridHeight_ - 1);
  const float* src = grid_ + size_t(l) * size_t(gridWidth_);
  const int32 end = first + count;
  // Whole blocks of four cells from each grid cell but the last, which
  // covers the rest of the row.
  int32 c = first;
  int32 m = first / 4;
  // A partial block at the start, then four cells (sixteen columns) at a
  // time, each product formed once and spread over its block.
  for (; m < gridWidth_ - 1 && c < end && c % 4 != 0; ++m) {
    const float v = src[m] * scale_;
    const int32 blockEnd = std::min(end, 4 * m + 4);
    for (; c < blockEnd; ++c) out[c - first] = v;
  }
  const __m128 scale = _mm_set1_ps(scale_);
  for (; m + 4 <= gridWidth_ - 1 && c + 16 <= end; m += 4, c += 16) {
    const __m128 v = _mm_mul_ps(_mm_loadu_ps(src + m), scale);
    float* o = out + (c - first);
    _mm_storeu_ps(o, _mm_shuffle_ps(v, v, 0x00));
    _mm_storeu_ps(o + 4, _mm_shuffle_ps(v, v, 0x55));
    _mm_storeu_ps(o + 8, _mm_shuffle_ps(v, v, 0xAA));
    _mm_storeu_ps(o + 12, _mm_shuffle_ps(v, v, 0xFF));
  }
  for (; m < gridWidth_ - 1 && c < end; ++m) {
    const float v = src[m] * scale_;
    const int32 blockEnd = std::min(end, 4 * m + 4);
    for (; c < blockEnd; ++c) out[c - first] = v;
  }
  const float last = src[gridWidth_ - 1] * scale_;
  for (; c < end; ++c) out[c - first] = last;
}

AveragingChains::AveragingChains(const float* grid, int32 gridWidth, int32 gridHeight,
                                 int32 width, int32 height, int64_t passes, float* lastInput,
                                 float* other, float* chainScratch)
    : grid_(grid),
      gridWidth_(gridWidth),
      gridHeight_(gridHeight),
      width_(width),
      height_(height),
      passes_(std::max<int64_t>(passes, 0)),
      lastInput_(lastInput),
      other_(other),
      chainScratch_(chainScratch),
      plan_(PlanChains(width, passes)),
      chains_(Chains(passes, plan_)) {}

int AveragingChains::LeadingPlanes(int32 width, int64_t passes) {
  const int64_t chains = Chains(passes, PlanChains(width, passes));
  return int(std::min<int64_t>(chains - 1, 2));
}

uint64_t AveragingChains::ScratchFloats(int32 width, int64_t passes) {
  return ChainScratchFloats(PlanChains(width, passes));
}

// The last chain takes what the chains before it leave.
int AveragingChains::LastPasses() const {
  return int(passes_ - (chains_ - 1) * plan_.chainPasses);
}

// Each chain reads its input quartered (the products its first pass
// would form) and ends with a pass that writes sums.
void AveragingChains::RunLeading() {
  const RowKernel quartered = ActiveKernels().averageQuartered;
  const RowKernel last = ActiveKernels().averageLast;
  const float* previous = nullptr;
  for (int64_t i = 0; i + 1 < chains_; ++i) {
    // Alternating so that no chain writes the plane it reads, and the one
    // before the last writes lastInput.
    float* out = (chains_ - 2 - i) % 2 == 0 ? lastInput_ : other_;
    const int n = plan_.chainPasses;
    std::fill(kernels_, kernels_ + n, quartered);
    kernels_[n - 1] = last;
    ReplicatedRows replicated(grid_, gridWidth_, gridHeight_, kQuarterScale);
    PlaneRows planeSource(previous, width_, kQuarterScale);
    RowSource& source = previous ? static_cast<RowSource&>(planeSource) : replicated;
    RunChainInto(source, kernels_, n, width_, height_, plan_, chainScratch_, out);
    previous = out;
  }
}

void AveragingChains::BeginStrip(int32 first, int32 end) {
  const int n = LastPasses();
  const float scale = n > 0 ? kQuarterScale : 1.0f;
  std::fill(kernels_, kernels_ + n, ActiveKernels().averageQuartered);
  if (n > 0) kernels_[n - 1] = ActiveKernels().averageLast;
  chain_.reset();
  RowSource* source;
  if (chains_ > 1) {
    planeRows_.emplace(lastInput_, width_, scale);
    source = &*planeRows_;
  } else {
    replicated_.emplace(grid_, gridWidth_, gridHeight_, scale);
    source = &*replicated_;
  }
  chain_.emplace(*source, kernels_, n, width_, height_, first, end, chainScratch_);
}

bool LuminanceBlur::Allocate(int32 width, int32 height, int32 radius) {
  width_ = width;
  height_ = height;
  gridWidth_ = GridSide(width);
  gridHeight_ = GridSide(height);
  innerWidth_ = GridSide(gridWidth_);
  innerHeight_ = GridSide(gridHeight_);
  const int64_t smoothing = SmoothingPasses(radius);
  const int64_t averaging = AveragingPasses(radius);
  const uint64_t chain = std::max({SmoothingScratchFloats(gridWidth_, smoothing),
                                   SmoothingScratchFloats(innerWidth_, smoothing),
                                   AveragingChains::ScratchFloats(gridWidth_, averaging),
                                   AveragingChains::ScratchFloats(width, averaging)});
  for (WorkingArray<float>& g : grid_) g = AllocateWorkingArray<float>(Cells(gridWidth_, gridHeight_));
  for (WorkingArray<float>& g : inner_) g = AllocateWorkingArray<float>(Cells(innerWidth_, innerHeight_));
  chain_ = AllocateWorkingArray<float>(chain);
  bool ok = grid_[0] && grid_[1] && inner_[0] && inner_[1] && chain_;
  const int spares = AveragingChains::LeadingPlanes(width, averaging);
  for (int i = 0; i < spares; ++i) {
    spare_[i] = AllocateWorkingArray<float>(Cells(width, height));
    ok = ok && spare_[i];
  }
  return ok;
}

void LuminanceBlur::DecimateFrom(const float* plane) {
  Decimate(plane, width_, grid_[0].get(), gridWidth_, gridHeight_);
}

void LuminanceBlur::Prepare(int32 /*spare*/) {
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
  fullSize_.emplace(grid, gridWidth_, gridHeight_, width_, height_, averaging, spare_[0].get(),
                    spare_[1].get(), chain_.get());
  fullSize_->RunLeading();
}

void LuminanceBlur::Finish(int32 spare, float* plane) {
  Prepare(spare);
  AveragingChains& rows = FullSize();
  for (int32 first = 0; first < width_; first += rows.StripWidth()) {
    const int32 end = std::min(width_, first + rows.StripWidth());
    rows.BeginStrip(first, end);
    for (int32 r = 0; r < height_; ++r) {
      rows.RowInto(r, plane + size_t(r) * size_t(width_) + size_t(first));
    }
  }
}

void BlurLuminance(int32 width, int32 height, int32 spare, float* plane) {
  if (width <= 0 || height <= 0) return;
  LuminanceBlur blur;
  if (!blur.Allocate(width, height, gBlurRadius)) return;
  blur.DecimateFrom(plane);
  blur.Finish(spare, plane);
}
