// One row of each neighbourhood pass of Tovric's operator, as vector
// kernels over an instruction-set policy (simd_sse2.h, simd_avx2.h): the
// blur's smoothing and averaging passes, and the edge map's edge filter
// and 3x3 maximum and minimum.
//
// A kernel writes `count` cells of `out` from the rows above, at and below
// (all pointing at the same first column). The cells left and right of the
// span are read as neighbours, except at the plane's own edges (leftEdge:
// the span starts at column 0; rightEdge: it ends at the last column),
// where the edge cell stands in for the missing one. Above and below are
// already clamped by the caller.
//
// Each cell is computed in single precision in exactly the order of the
// plain formula, so the vector lanes, the scalar edge cells and the scalar
// tail give the same bits as one cell at a time would.
#pragma once

namespace {

constexpr float kQuarter = 0.25f;
constexpr float kHalf = 0.5f;

// The cell's own formulas, shared by the scalar edge and tail cells.
struct SmoothCell {
  // Centre weight 1/2, each neighbour 1/8: summed centre, left, right,
  // above, below, each neighbour scaled as it is added.
  static float At(float centre, float left, float right, float above, float below) {
    float s = centre + left * kQuarter;
    s = s + right * kQuarter;
    s = s + above * kQuarter;
    s = s + below * kQuarter;
    return s * kHalf;
  }
};

// The averaging pass: the four neighbours' mean without the cell itself,
// left x 1/4 + right x 1/4, then above x 1/4, then below x 1/4. A chain of
// these passes keeps its rows already multiplied by 1/4 (the very products
// the next pass would form), so a pass only adds; the last one of a chain
// writes its sums as they are, the others their quarters.
struct AverageQuarteredCell {
  static float At(float, float left, float right, float above, float below) {
    float s = left + right;
    s = s + above;
    return (s + below) * kQuarter;
  }
};

struct AverageLastCell {
  static float At(float, float left, float right, float above, float below) {
    float s = left + right;
    s = s + above;
    return s + below;
  }
};

struct EdgeCell {
  // Differences to the left, lower and upper neighbours, from zero.
  static float At(float centre, float left, float, float above, float below) {
    float s = 0.0f;
    s = s + (left - centre);
    s = s + (below - centre);
    return s + (above - centre);
  }
};

template <typename V>
struct SmoothLanes {
  using F = typename V::F;
  static F At(F centre, F left, F right, F above, F below) {
    const F q = V::SetF(kQuarter);
    F s = V::AddF(centre, V::MulF(left, q));
    s = V::AddF(s, V::MulF(right, q));
    s = V::AddF(s, V::MulF(above, q));
    s = V::AddF(s, V::MulF(below, q));
    return V::MulF(s, V::SetF(kHalf));
  }
};

template <typename V>
struct AverageQuarteredLanes {
  using F = typename V::F;
  static F At(F, F left, F right, F above, F below) {
    const F s = V::AddF(V::AddF(left, right), above);
    return V::MulF(V::AddF(s, below), V::SetF(kQuarter));
  }
};

template <typename V>
struct AverageLastLanes {
  using F = typename V::F;
  static F At(F, F left, F right, F above, F below) {
    return V::AddF(V::AddF(V::AddF(left, right), above), below);
  }
};

template <typename V>
struct EdgeLanes {
  using F = typename V::F;
  static F At(F centre, F left, F, F above, F below) {
    F s = V::AddF(V::SetF(0.0f), V::SubF(left, centre));
    s = V::AddF(s, V::SubF(below, centre));
    return V::AddF(s, V::SubF(above, centre));
  }
};

// Offsets of a cell's left and right neighbours in a span of `count`
// cells, held at the plane's own edges.
struct SpanEdges {
  int count;
  bool leftEdge, rightEdge;
  int Left(int c) const { return (leftEdge && c == 0) ? c : c - 1; }
  int Right(int c) const { return (rightEdge && c == count - 1) ? c : c + 1; }
  // The vector loop ends before an edge cell at the right end.
  int End() const { return rightEdge ? count - 1 : count; }
};

// Runs scalar(c) for the edge cells and lanes(c) for kFloats cells from c
// elsewhere. The cells short of a whole vector before the right end take
// the last whole vector of the span again, overlapping the one before: a
// cell depends only on the rows it reads, so computing it twice stores the
// same value twice.
template <typename V, typename Scalar, typename Lanes>
void ForEachSpanCell(const SpanEdges& span, Scalar scalar, Lanes lanes) {
  if (span.count <= 0) return;
  const int first = span.leftEdge ? 1 : 0;
  const int end = span.End();
  if (span.leftEdge) scalar(0);
  if (end - first < V::kFloats) {
    for (int c = first; c < end; ++c) scalar(c);
  } else {
    int c = first;
    for (; c + V::kFloats <= end; c += V::kFloats) lanes(c);
    if (c < end) lanes(end - V::kFloats);
  }
  if (end < span.count && end >= first) scalar(end);
}

// A four-neighbour pass over one row span.
template <typename V, typename Cell, typename Lanes>
void FourNeighbourRow(const float* above, const float* row, const float* below, float* out,
                      int count, bool leftEdge, bool rightEdge) {
  const SpanEdges span{count, leftEdge, rightEdge};
  const auto scalar = [&](int c) {
    out[c] = Cell::At(row[c], row[span.Left(c)], row[span.Right(c)], above[c], below[c]);
  };
  const auto lanes = [&](int c) {
    V::StoreF(out + c, Lanes::At(V::LoadF(row + c), V::LoadF(row + c - 1), V::LoadF(row + c + 1),
                                 V::LoadF(above + c), V::LoadF(below + c)));
  };
  ForEachSpanCell<V>(span, scalar, lanes);
}

// The 3x3 filters fold their neighbourhood into a running value from a
// start: a cell replaces the running value when strictly beyond it (Take).
// The plain filter takes the nine cells in the order top-left, top,
// top-right, left, centre, right, bottom-left, bottom, bottom-right.
struct TakeGreater {
  static float Apply(float running, float cell) { return cell > running ? cell : running; }
  template <typename V>
  static typename V::F Lanes(typename V::F running, typename V::F cell) {
    return V::MaxF(cell, running);
  }
};

struct TakeSmaller {
  static float Apply(float running, float cell) { return cell < running ? cell : running; }
  template <typename V>
  static typename V::F Lanes(typename V::F running, typename V::F cell) {
    return V::MinF(cell, running);
  }
};

template <typename V, typename Take>
void FoldRowByColumns(const float* above, const float* row, const float* below, float* out,
                      int count, bool leftEdge, bool rightEdge, float start) {
  constexpr int kChunk = 256;
  // columns[i] is the fold of column first - 1 + i of the span.
  float columns[kChunk + 2];
  const typename V::F startLanes = V::SetF(start);
  for (int first = 0; first < count; first += kChunk) {
    const int n = count - first < kChunk ? count - first : kChunk;
    const auto column = [&](int i) {
      int c = first - 1 + i;
      if (leftEdge && c < 0) c = 0;
      if (rightEdge && c >= count) c = count - 1;
      columns[i] = Take::Apply(Take::Apply(Take::Apply(start, above[c]), row[c]), below[c]);
    };
    const auto columnLanes = [&](int i) {
      const int c = first - 1 + i;
      const typename V::F v = Take::template Lanes<V>(startLanes, V::LoadF(above + c));
      V::StoreF(columns + i, Take::template Lanes<V>(Take::template Lanes<V>(v, V::LoadF(row + c)),
                                                     V::LoadF(below + c)));
    };
    // Columns 0 and n + 1 may lie beyond the plane's edges.
    column(0);
    int i = 1;
    for (; i + V::kFloats <= n + 1; i += V::kFloats) columnLanes(i);
    for (; i <= n; ++i) column(i);
    column(n + 1);
    const auto cell = [&](int i) {
      out[first + i] = Take::Apply(Take::Apply(columns[i], columns[i + 1]), columns[i + 2]);
    };
    int j = 0;
    for (; j + V::kFloats <= n; j += V::kFloats) {
      const typename V::F v = Take::template Lanes<V>(V::LoadF(columns + j), V::LoadF(columns + j + 1));
      V::StoreF(out + first + j, Take::template Lanes<V>(v, V::LoadF(columns + j + 2)));
    }
    for (; j < n; ++j) cell(j);
  }
}

template <typename V>
void SmoothRow(const float* above, const float* row, const float* below, float* out, int count,
               bool leftEdge, bool rightEdge) {
  FourNeighbourRow<V, SmoothCell, SmoothLanes<V>>(above, row, below, out, count, leftEdge, rightEdge);
}

template <typename V>
void AverageQuarteredRow(const float* above, const float* row, const float* below, float* out,
                         int count, bool leftEdge, bool rightEdge) {
  FourNeighbourRow<V, AverageQuarteredCell, AverageQuarteredLanes<V>>(above, row, below, out, count,
                                                                      leftEdge, rightEdge);
}

template <typename V>
void AverageLastRow(const float* above, const float* row, const float* below, float* out,
                    int count, bool leftEdge, bool rightEdge) {
  FourNeighbourRow<V, AverageLastCell, AverageLastLanes<V>>(above, row, below, out, count,
                                                            leftEdge, rightEdge);
}

template <typename V>
void EdgeRow(const float* above, const float* row, const float* below, float* out, int count,
             bool leftEdge, bool rightEdge) {
  FourNeighbourRow<V, EdgeCell, EdgeLanes<V>>(above, row, below, out, count, leftEdge, rightEdge);
}

// The 3x3 maximum and minimum of the edge map, by columns (see
// FoldRowByColumns for when that gives the same values).
template <typename V>
void MaxRowByColumns(const float* above, const float* row, const float* below, float* out,
                     int count, bool leftEdge, bool rightEdge) {
  FoldRowByColumns<V, TakeGreater>(above, row, below, out, count, leftEdge, rightEdge, 0.0f);
}

template <typename V>
void MinRowByColumns(const float* above, const float* row, const float* below, float* out,
                     int count, bool leftEdge, bool rightEdge) {
  FoldRowByColumns<V, TakeSmaller>(above, row, below, out, count, leftEdge, rightEdge, 1.0f);
}

}  // namespace
