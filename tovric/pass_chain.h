// A chain of neighbourhood passes over a plane, run row by row: each pass
// keeps only three rows, and a row of the last pass is finished as soon as
// the rows it depends on are, so a whole chain of passes costs one trip of
// the plane through memory instead of one per pass (the passes otherwise
// spend their time waiting for memory, not computing).
//
// A wide plane is cut into vertical strips so that a chain's rows stay in
// the processor's cache; each strip computes, at every pass, the extra
// columns its neighbours need (one fewer per pass), so the strips' results
// are exactly those of the whole plane.
//
// Every cell is computed by the same row kernels as a pass over the whole
// plane would use, with the rows above and below clamped to the plane and
// the cells left and right held at its edges: the bits do not depend on
// the strip or the chain.
#pragma once

#include <cstdint>

#include "pitypes.h"

// One row span of a pass: `count` cells of `out` from the rows above, at
// and below (see row_kernels.h).
using RowKernel = void (*)(const float* above, const float* row, const float* below, float* out,
                           int count, bool leftEdge, bool rightEdge);

// The chain's input, one row span at a time.
class RowSource {
 public:
  virtual void Fill(int32 row, int32 first, int32 count, float* out) = 0;

 protected:
  ~RowSource() = default;
};

// The most passes one chain runs; more are run as several chains.
constexpr int kMaxChainPasses = 64;

// How passes over rows of a given width are run: chains of at most
// `chainPasses` passes, each over strips of `stripWidth` columns (the
// whole width where the chain's rings fit the cache budget).
struct ChainPlan {
  int chainPasses;
  int32 stripWidth;
};
ChainPlan PlanChains(int32 width, int64_t passes);
// The scratch, in floats, of one chain of the plan.
uint64_t ChainScratchFloats(const ChainPlan& plan);

// One strip [first, end) of a chain over a plane of width x height cells.
class PassChain {
 public:
  // kernels[0 .. passes - 1] in the order they apply; scratch holds
  // ChainScratchFloats of a plan with at least these passes and columns.
  PassChain(RowSource& source, const RowKernel* kernels, int passes, int32 width, int32 height,
            int32 first, int32 end, float* scratch);

  // Writes the last pass's row `row` for the strip's columns into out.
  // Rows are asked for in increasing order.
  void RowInto(int32 row, float* out);

 private:
  // What pass `level` (0: the source) covers: the strip and, for the
  // passes still to come after it, one more column on each side per pass.
  struct Level {
    int32 first, count;  // its columns
    float* ring;         // its three rows, at its first column
    int32 done;          // the last row it has
  };
  float* RingRow(int level, int32 row) const;
  void Compute(int level, int32 row, float* out);

  RowSource& source_;
  const RowKernel* kernels_;
  int passes_;
  int32 width_, height_;
  int32 capacity_;   // cells of a ring row
  Level levels_[kMaxChainPasses + 1];
};

// One chain of at most plan.chainPasses passes over the whole plane into
// dst (width x height cells, rows packed), strip by strip; dst must not be
// what the source reads.
void RunChainInto(RowSource& source, const RowKernel* kernels, int passes, int32 width,
                  int32 height, const ChainPlan& plan, float* scratch, float* dst);

// Rows of a packed plane as a chain's input, each value times `scale`
// (exact for the powers of two it is used with, barring underflow, which
// it then rounds as the multiplication in the formula would).
class PlaneRows : public RowSource {
 public:
  PlaneRows(const float* plane, int32 width, float scale = 1.0f)
      : plane_(plane), width_(width), scale_(scale) {}
  void Fill(int32 row, int32 first, int32 count, float* out) override;

 private:
  const float* plane_;
  int32 width_;
  float scale_;
};
