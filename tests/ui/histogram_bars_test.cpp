/*
 * Checks the arithmetic of the histogram display: which of the 255 counters a column shows, and
 * how tall its bar is against the largest counter. Both results are truncated to whole numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "histogram_bars.h"

namespace {

TEST(HistogramBars, ColumnsSpreadTheCountersOverTheBox) {
  for (int32 k = 0; k < 255; ++k) EXPECT_EQ(HistogramBin(k, 255), k);
  for (int32 k = 0; k < 510; ++k) EXPECT_EQ(HistogramBin(k, 510), k / 2);
  // With 100 columns, column k shows counter k * 255 / 100: column 1 gives 2.55, cut to 2, and
  // column 99 gives 252.45.
  const int32 first100[] = {0, 2, 5, 7, 10};
  for (int32 k = 0; k < 5; ++k) EXPECT_EQ(HistogramBin(k, 100), first100[k]);
  EXPECT_EQ(HistogramBin(99, 100), 252);
}

TEST(HistogramBars, HeightsScaleToTheLargestCounter) {
  std::vector<uint32> counts(255, 0);
  EXPECT_EQ(HistogramMaximum(counts.data()), 0u);
  EXPECT_EQ(HistogramBarHeight(0, 0, 78), 0);   // nothing counted: no bars

  counts[3] = 40;
  counts[200] = 0xFFFFFFFFu;   // compared as unsigned
  EXPECT_EQ(HistogramMaximum(counts.data()), 0xFFFFFFFFu);

  EXPECT_EQ(HistogramBarHeight(40, 40, 78), 78);
  EXPECT_EQ(HistogramBarHeight(20, 40, 78), 39);
  EXPECT_EQ(HistogramBarHeight(1, 3, 78), 26);
  EXPECT_EQ(HistogramBarHeight(1, 40, 78), 1);   // 1.95 truncates
  EXPECT_EQ(HistogramBarHeight(0xFFFFFFFFu, 0xFFFFFFFFu, 78), 77);   // max rounded up to 2^32
}

}  // namespace
