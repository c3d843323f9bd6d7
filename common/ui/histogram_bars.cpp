/*
 * Maps histogram counters to a box's columns and bar heights.
 */
#include "histogram_bars.h"

int32 HistogramBin(int32 column, int32 width) {
  // The int64 product cannot overflow; column 50 of 100 gives 12750 / 100 = 127.
  return static_cast<int32>((int64(255) * column) / width);
}

uint32 HistogramMaximum(const uint32* counts) {
  uint32 max = 0;
  for (int32 i = 0; i < 255; ++i)
    if (counts[i] > max) max = counts[i];
  return max;
}

int32 HistogramBarHeight(uint32 count, uint32 max, int32 height) {
  if (max == 0) return 0;
  const double bar = double(count) / double(float(max)) * double(float(height));
  return static_cast<int32>(bar);
}
