// Reference copy for the equivalence tests: Cell neighbours as first written,
// in its straightforward form, kept unchanged (in namespace reference) so
// that the fast code can be compared with it bit for bit.
// Visiting every cell of a float plane with its four direct neighbours,
// the edge cell standing in for a neighbour outside the plane. Shared by
// the blur's passes and the edge filter; the interior runs without index
// clamping.
#pragma once

#include <cstddef>

#include "pitypes.h"

// dst[r][c] = kernel(centre, left, right, above, below), read from src only.

namespace reference {

template <typename Kernel>
void ForEachCellWithNeighbours(const float* src, float* dst, int32 width, int32 height,
                               Kernel kernel) {
  const size_t w = static_cast<size_t>(width);
  for (int32 r = 0; r < height; ++r) {
    const float* row = src + static_cast<size_t>(r) * w;
    const float* above = r > 0 ? row - w : row;
    const float* below = r + 1 < height ? row + w : row;
    float* out = dst + static_cast<size_t>(r) * w;
    if (w == 1) {
      out[0] = kernel(row[0], row[0], row[0], above[0], below[0]);
      continue;
    }
    out[0] = kernel(row[0], row[0], row[1], above[0], below[0]);
    for (size_t c = 1; c + 1 < w; ++c) {
      out[c] = kernel(row[c], row[c - 1], row[c + 1], above[c], below[c]);
    }
    const size_t last = w - 1;
    out[last] = kernel(row[last], row[last - 1], row[last], above[last], below[last]);
  }
}

}  // namespace reference
