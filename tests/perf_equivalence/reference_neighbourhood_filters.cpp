// Reference copy for the equivalence tests: The 3x3 filters as first written,
// in its straightforward form, kept unchanged (in namespace reference) so
// that the fast code can be compared with it bit for bit.
#include "reference_neighbourhood_filters.h"

#include <cstring>

#include "reference_plane_neighbours.h"
#include "reference_working_memory.h"

namespace reference {

namespace {

size_t Cells(int32 width, int32 height) {
  return static_cast<size_t>(width) * static_cast<size_t>(height);
}

bool HasCells(int32 width, int32 height) { return width > 0 && height > 0; }

// Folds the nine cells of every 3x3 neighbourhood, in the order top-left,
// top, top-right, left, centre, right, bottom-left, bottom, bottom-right,
// into start with Take::Apply(running, cell).
template <typename Take>
float Fold(const float* above, const float* row, const float* below, size_t left, size_t c,
           size_t right, float start) {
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

template <typename Take>
void ForEachNeighbourhood(const float* src, float* dst, int32 width, int32 height, float start) {
  const size_t w = static_cast<size_t>(width);
  const size_t last = w - 1;
  for (int32 r = 0; r < height; ++r) {
    const float* row = src + static_cast<size_t>(r) * w;
    const float* above = r > 0 ? row - w : row;
    const float* below = r + 1 < height ? row + w : row;
    float* out = dst + static_cast<size_t>(r) * w;
    out[0] = Fold<Take>(above, row, below, 0, 0, w > 1 ? 1 : 0, start);
    for (size_t c = 1; c < last; ++c) {
      out[c] = Fold<Take>(above, row, below, c - 1, c, c + 1, start);
    }
    if (last > 0) out[last] = Fold<Take>(above, row, below, last - 1, last, last, start);
  }
}

// A cell replaces the running value only when strictly beyond it.
struct TakeGreater {
  static float Apply(float running, float cell) { return cell > running ? cell : running; }
};
struct TakeSmaller {
  static float Apply(float running, float cell) { return cell < running ? cell : running; }
};

using FilterInto = void (*)(int32, int32, const float*, float*);

// The in-place forms: the filter writes a scratch plane, which is copied
// back whole. Without scratch memory the plane stays as it was.
void FilterInPlace(int32 width, int32 height, float* plane, FilterInto filter) {
  if (!HasCells(width, height)) return;
  WorkingArray<float> scratch = AllocateWorkingArray<float>(
      static_cast<uint64_t>(width) * static_cast<uint64_t>(height));
  if (!scratch) return;
  filter(width, height, plane, scratch.get());
  std::memcpy(plane, scratch.get(), Cells(width, height) * sizeof(float));
}

// Mean of 2 x radius + 1 values, index clamped to 0..count - 1, summed in
// double precision in index order.
template <typename At>
float ClampedMean(int64_t centre, int64_t radius, int64_t count, At at) {
  double sum = 0.0;
  for (int64_t k = -radius; k <= radius; ++k) {
    int64_t i = centre + k;
    if (i < 0) i = 0;
    if (i > count - 1) i = count - 1;
    sum += at(i);
  }
  return static_cast<float>(sum / static_cast<double>(2 * radius + 1));
}

}  // namespace

void EdgeFilterInto(int32 width, int32 height, const float* src, float* dst) {
  if (!HasCells(width, height)) return;
  // Summed in single precision from zero, in the order left, below, above.
  ForEachCellWithNeighbours(src, dst, width, height,
                            [](float centre, float left, float, float above, float below) {
                              float s = 0.0f;
                              s = s + (left - centre);
                              s = s + (below - centre);
                              return s + (above - centre);
                            });
}

void MaxFilter3x3Into(int32 width, int32 height, const float* src, float* dst) {
  if (!HasCells(width, height)) return;
  ForEachNeighbourhood<TakeGreater>(src, dst, width, height, 0.0f);
}

void MinFilter3x3Into(int32 width, int32 height, const float* src, float* dst) {
  if (!HasCells(width, height)) return;
  ForEachNeighbourhood<TakeSmaller>(src, dst, width, height, 1.0f);
}

void EdgeFilter(int32 width, int32 height, float* plane) {
  FilterInPlace(width, height, plane, EdgeFilterInto);
}

void MaxFilter3x3(int32 width, int32 height, float* plane) {
  FilterInPlace(width, height, plane, MaxFilter3x3Into);
}

void MinFilter3x3(int32 width, int32 height, float* plane) {
  FilterInPlace(width, height, plane, MinFilter3x3Into);
}

void BoxBlurSquared(int32 width, int32 height, int32 radius, float* plane) {
  if (!HasCells(width, height)) return;
  const size_t cells = Cells(width, height);
  if (radius < 0) {
    for (size_t i = 0; i < cells; ++i) plane[i] = 0.0f;
    return;
  }
  WorkingArray<float> columns = AllocateWorkingArray<float>(cells);
  if (!columns) return;
  const size_t w = static_cast<size_t>(width);
  for (int32 r = 0; r < height; ++r) {
    for (size_t c = 0; c < w; ++c) {
      columns[r * w + c] = ClampedMean(r, radius, height, [&](int64_t i) {
        return static_cast<double>(plane[static_cast<size_t>(i) * w + c]);
      });
    }
  }
  for (int32 r = 0; r < height; ++r) {
    const float* row = columns.get() + r * w;
    for (size_t c = 0; c < w; ++c) {
      plane[r * w + c] = ClampedMean(static_cast<int64_t>(c), radius, width,
                                     [&](int64_t i) { return static_cast<double>(row[i]); });
    }
  }
  // Squared in double precision: exact for a float, so the same as the
  // power 2.0 of any faithful pow, rounded once to single precision.
  for (size_t i = 0; i < cells; ++i) {
    const double v = plane[i];
    plane[i] = static_cast<float>(v * v);
  }
}

}  // namespace reference
