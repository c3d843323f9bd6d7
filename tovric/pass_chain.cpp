#include "pass_chain.h"

#include <algorithm>
#include <cstring>

namespace {

// Rings of all passes of a strip within a core's second-level cache, where
// a pass's three rows are read back at once.
constexpr uint64_t kRingBudgetBytes = 512 * 1024;
// A plane whose whole width holds at least this many passes' rings is run
// without strips.
constexpr int kFewestFullWidthPasses = 16;

// Three rows for every pass but the last, which writes straight out.
uint64_t RingRows(int passes) { return uint64_t(passes) * 3; }

}  // namespace

ChainPlan PlanChains(int32 width, int64_t passes) {
  const int wanted = int(std::max<int64_t>(0, std::min<int64_t>(passes, kMaxChainPasses)));
  const uint64_t rowBytes = uint64_t(width) * sizeof(float);
  const int64_t fullWidth = int64_t(kRingBudgetBytes / (3 * rowBytes));
  if (wanted <= fullWidth || fullWidth >= kFewestFullWidthPasses) {
    return ChainPlan{int(std::min<int64_t>(wanted, std::max<int64_t>(fullWidth, 1))), width};
  }
  const int64_t columns = int64_t(kRingBudgetBytes / sizeof(float) / RingRows(wanted));
  const int64_t strip = std::max<int64_t>(4 * int64_t(wanted), columns - 2 * int64_t(wanted));
  return ChainPlan{wanted, int32(std::min<int64_t>(width, strip))};
}

uint64_t ChainScratchFloats(const ChainPlan& plan) {
  return RingRows(plan.chainPasses) *
         (uint64_t(plan.stripWidth) + 2 * uint64_t(plan.chainPasses));
}

PassChain::PassChain(RowSource& source, const RowKernel* kernels, int passes, int32 width,
                     int32 height, int32 first, int32 end, float* scratch)
    : source_(source),
      kernels_(kernels),
      passes_(passes),
      width_(width),
      height_(height),
      first_(first),
      end_(end),
      base_(first - passes),
      capacity_(end - first + 2 * passes),
      scratch_(scratch) {
  for (int level = 0; level < passes; ++level) done_[level] = -1;
}

float* PassChain::RingRow(int level, int32 row) const {
  return scratch_ + (size_t(level) * 3 + size_t(row % 3)) * size_t(capacity_);
}

// Pass `level` (0: the source) covers the strip and, for the passes still
// to come after it, one more column on each side per pass.
int32 PassChain::LevelFirst(int level) const { return std::max(0, first_ - (passes_ - level)); }
int32 PassChain::LevelEnd(int level) const { return std::min(width_, end_ + (passes_ - level)); }

// Row `row` of pass `level` into out (the level's first column): the
// source's, or the pass's kernel on the three rows of the pass before,
// which are then the three in that pass's ring.
void PassChain::Compute(int level, int32 row, float* out) {
  const int32 first = LevelFirst(level);
  const int32 count = LevelEnd(level) - first;
  if (level == 0) {
    source_.Fill(row, first, count, out);
    return;
  }
  const int32 above = row > 0 ? row - 1 : 0;
  const int32 below = row + 1 < height_ ? row + 1 : height_ - 1;
  Ensure(level - 1, below);
  kernels_[level - 1](RingRow(level - 1, above) + Column(first), RingRow(level - 1, row) + Column(first),
                      RingRow(level - 1, below) + Column(first), out, count, first == 0,
                      first + count == width_);
}

void PassChain::Ensure(int level, int32 row) {
  while (done_[level] < row) {
    const int32 r = done_[level] + 1;
    Compute(level, r, RingRow(level, r) + Column(LevelFirst(level)));
    done_[level] = r;
  }
}

void PassChain::RowInto(int32 row, float* out) { Compute(passes_, row, out); }

void RunChainInto(RowSource& source, const RowKernel* kernels, int passes, int32 width,
                  int32 height, const ChainPlan& plan, float* scratch, float* dst) {
  for (int32 first = 0; first < width; first += plan.stripWidth) {
    const int32 end = std::min(width, first + plan.stripWidth);
    PassChain chain(source, kernels, passes, width, height, first, end, scratch);
    for (int32 r = 0; r < height; ++r) chain.RowInto(r, dst + size_t(r) * size_t(width) + size_t(first));
  }
}

void PlaneRows::Fill(int32 row, int32 first, int32 count, float* out) {
  const float* in = plane_ + size_t(row) * size_t(width_) + size_t(first);
  if (scale_ == 1.0f) {
    std::memcpy(out, in, size_t(count) * sizeof(float));
    return;
  }
  for (int32 i = 0; i < count; ++i) out[i] = in[i] * scale_;
}
