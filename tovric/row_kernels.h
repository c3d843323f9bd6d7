// One row of each neighbourhood pass of Tovric's operator, as vector
// kernels over an instruction-set policy (simd_sse2.h, simd_avx2.h): the
// blur's smoothing and averaging passes, the edge filter and the 3x3
// maximum and minimum.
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

// A four-neighbour pass over one row span.
template <typename V, typename Cell, typename Lanes>
void FourNeighbourRow(const float* above, const float* row, const float* below, float* out,
                      int count, bool leftEdge, bool rightEdge) {
  const SpanEdges span{count, leftEdge, rightEdge};
  const auto scalar = [&](int c) {
    out[c] = Cell::At(row[c], row[span.Left(c)], row[span.Right(c)], above[c], below[c]);
  };
  if (count <= 0) return;
  int c = 0;
  if (leftEdge) scalar(c++);
  for (; c + V::kFloats <= span.End(); c += V::kFloats) {
    V::StoreF(out + c, Lanes::At(V::LoadF(row + c), V::LoadF(row + c - 1), V::LoadF(row + c + 1),
                                 V::LoadF(above + c), V::LoadF(below + c)));
  }
  for (; c < count; ++c) scalar(c);
}

// A 3x3 fold: from `start`, each of the nine cells in the order top-left,
// top, top-right, left, centre, right, bottom-left, bottom, bottom-right
// replaces the running value when strictly beyond it (Take).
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

template <typename Take>
float FoldCell(const float* above, const float* row, const float* below, int left, int c, int right,
               float start) {
  float v = start;
  v = Take::Apply(v, above[left]);
  v = Take::Apply(v, above[c]);
  v = Take::Apply(v, above[right]);
  v = Take::Apply(v, row[left]);
  v = Take::Apply(v, row[c]);
  v = Take::Apply(v, row[right]);
  v = Take::Apply(v, below[left]);
  v = Take::Apply(v, below[c]);
  v = Take::Apply(v, below[right]);
  return v;
}

template <typename V, typename Take>
typename V::F FoldLanes(const float* above, const float* row, const float* below, int c,
                        typename V::F start) {
  typename V::F v = start;
  v = Take::template Lanes<V>(v, V::LoadF(above + c - 1));
  v = Take::template Lanes<V>(v, V::LoadF(above + c));
  v = Take::template Lanes<V>(v, V::LoadF(above + c + 1));
  v = Take::template Lanes<V>(v, V::LoadF(row + c - 1));
  v = Take::template Lanes<V>(v, V::LoadF(row + c));
  v = Take::template Lanes<V>(v, V::LoadF(row + c + 1));
  v = Take::template Lanes<V>(v, V::LoadF(below + c - 1));
  v = Take::template Lanes<V>(v, V::LoadF(below + c));
  v = Take::template Lanes<V>(v, V::LoadF(below + c + 1));
  return v;
}

template <typename V, typename Take>
void FoldRow(const float* above, const float* row, const float* below, float* out, int count,
             bool leftEdge, bool rightEdge, float start) {
  const SpanEdges span{count, leftEdge, rightEdge};
  const auto scalar = [&](int c) {
    out[c] = FoldCell<Take>(above, row, below, span.Left(c), c, span.Right(c), start);
  };
  if (count <= 0) return;
  int c = 0;
  if (leftEdge) scalar(c++);
  const typename V::F startLanes = V::SetF(start);
  for (; c + V::kFloats <= span.End(); c += V::kFloats) {
    V::StoreF(out + c, FoldLanes<V, Take>(above, row, below, c, startLanes));
  }
  for (; c < count; ++c) scalar(c);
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

// Never below 0.
template <typename V>
void MaxRow(const float* above, const float* row, const float* below, float* out, int count,
            bool leftEdge, bool rightEdge) {
  FoldRow<V, TakeGreater>(above, row, below, out, count, leftEdge, rightEdge, 0.0f);
}

// Never above 1.
template <typename V>
void MinRow(const float* above, const float* row, const float* below, float* out, int count,
            bool leftEdge, bool rightEdge) {
  FoldRow<V, TakeSmaller>(above, row, below, out, count, leftEdge, rightEdge, 1.0f);
}

}  // namespace
