#include "pass_chain.h"

#include <algorithm>
#include <cstring>

#include "working_memory.h"

namespace {

// Rings of all passes of a strip within a core's second-level cache, where
// a pass's three rows are read back at once.
constexpr uint64_t kRingBudgetBytes = 512 * 1024;

// Three rows for the source and every pass but the last, which writes
// straight out.
uint64_t RingRows(int passes) { return uint64_t(passes) * 3; }

}  // namespace

// All the passes a chain may take (and no more than there are) in one
// chain; over the whole width when their rings fit, else over strips. The
// strips' extra columns cost less than running the passes as several
// chains, which would take planes to hand the rows over.
ChainPlan PlanChains(int32 width, int64_t passes) {
  const int wanted = int(std::max<int64_t>(0, std::min<int64_t>(passes, kMaxChainPasses)));
  const uint64_t rowBytes = uint64_t(width) * sizeof(float);
  const int64_t fullWidth = int64_t(kRingBudgetBytes / (3 * rowBytes));
  if (wanted <= fullWidth) return ChainPlan{wanted, width};
  const int64_t columns = int64_t(kRingBudgetBytes / sizeof(float) / RingRows(wanted));
  const int64_t strip = std::max<int64_t>(4 * int64_t(wanted), columns - 2 * int64_t(wanted));
  return ChainPlan{wanted, int32(std::min<int64_t>(width, strip))};
}

// Ring rows hold a whole number of vectors (kAlign floats), and the rings
// are placed so that a column falls at the same place within a vector in
// every row of every pass: where the vector loops of all passes start at
// the same column (a strip at the plane's left edge), the rows above and
// below and the row written are then read and written at whole vectors,
// none split across two cache lines.
constexpr int32 kAlign = 8;

int32 RingCapacity(int32 stripWidth, int passes) {
  const int32 cells = stripWidth + 2 * passes;
  return (cells + kAlign - 1) / kAlign * kAlign;
}

uint64_t ChainScratchFloats(const ChainPlan& plan) {
  return RingRows(plan.chainPasses) * uint64_t(RingCapacity(plan.stripWidth, plan.chainPasses)) +
         kAlign;
}

PassChain::PassChain(RowSource& source, const RowKernel* kernels, int passes, int32 width,
                     int32 height, int32 first, int32 end, float* scratch)
    : source_(source),
      kernels_(kernels),
      passes_(passes),
      width_(width),
      height_(height),
      capacity_(RingCapacity(end - first, passes)) {
  // Ring rows index their columns from the source's first possible column.
  const int32 base = first - passes;
  // The vector loops start at column 1 in a strip at the left edge (column
  // 0 is an edge cell), else at the strip's first column.
  const int32 firstVector = first == 0 ? 1 : first;
  scratch = AlignedFloats(scratch, kAlign, size_t(firstVector - base));
  for (int level = 0; level <= passes; ++level) {
    Level& l = levels_[level];
    l.first = std::max(0, first - (passes - level));
    l.count = std::min(width, end + (passes - level)) - l.first;
    // The last pass writes out and has no ring.
    l.ring = level < passes ? scratch + size_t(level) * 3 * size_t(capacity_) + size_t(l.first - base)
                            : nullptr;
    l.done = -1;
  }
}

float* PassChain::RingRow(int level, int32 row) const {
  return levels_[level].ring + size_t(row % 3) * size_t(capacity_);
}

// Row `row` of pass `level` into out: the source's, or the pass's kernel on
// the rows above, at and below it of the pass before, which are then the
// three in that pass's ring.
void PassChain::Compute(int level, int32 row, float* out) {
  const Level& l = levels_[level];
  if (level == 0) {
    source_.Fill(row, l.first, l.count, out);
    return;
  }
  const int32 above = row > 0 ? row - 1 : 0;
  const int32 below = row + 1 < height_ ? row + 1 : height_ - 1;
  // The pass before covers one more column on each side (unless clipped at
  // the plane's edge): its rows are read from this pass's first column.
  const int32 shift = l.first - levels_[level - 1].first;
  kernels_[level - 1](RingRow(level - 1, above) + shift, RingRow(level - 1, row) + shift,
                      RingRow(level - 1, below) + shift, out, l.count, l.first == 0,
                      l.first + l.count == width_);
}

// The last pass's row `row` needs row + 1 of the pass before it, which
// needs row + 2 of the one before, and so on. The passes advance in rounds,
// the source first, each by one row when the pass before is one row ahead
// of it: a pass's ring then still holds the three rows the next one reads.
// Once the chain runs, one round brings every pass one row further.
void PassChain::RowInto(int32 row, float* out) {
  for (bool behind = true; behind;) {
    behind = false;
    for (int level = 0; level < passes_; ++level) {
      Level& l = levels_[level];
      const int32 needed = std::min(row + (passes_ - level), height_ - 1);
      if (l.done >= needed) continue;
      const bool ready = level == 0 || levels_[level - 1].done >= std::min(l.done + 2, height_ - 1);
      if (ready) {
        ++l.done;
        Compute(level, l.done, RingRow(level, l.done));
      }
      behind = behind || l.done < needed;
    }
  }
  Compute(passes_, row, out);
}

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
