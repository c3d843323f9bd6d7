// Checks the histogram box of a dialog capture against the counters it
// should draw.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "dialog_driver.h"
#include "histogram_bars.h"
#include "screen_checks.h"

// Column k of the box (drawn one pixel left of and below its inside) holds
// a black bar of its counter's height from the bottom, white above it.
inline ::testing::AssertionResult HistogramShown(const WindowPixels& screen, const RECT& box,
                                                 const std::vector<uint32>& counts) {
  const uint32 max = HistogramMaximum(counts.data());
  const int width = box.right - box.left, height = box.bottom - box.top;
  int wrong = 0;
  for (int k = 0; k < width; ++k) {
    const int bar = HistogramBarHeight(counts[HistogramBin(k, width)], max, height);
    for (int j = 0; j < height; ++j)
      wrong += screen.At(box.left - 1 + k, box.bottom - j) != (j < bar ? kBlack : kWhite);
  }
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << " histogram pixels differ";
}
