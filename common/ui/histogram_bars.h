// The histogram box's columns: which counter each column shows and how tall
// its bar is. The counters are the 255 of gHistogram.
#pragma once

#include "pitypes.h"

// Counter shown in column k of a box `width` columns wide: (255 k) / width.
int32 HistogramBin(int32 column, int32 width);

// The largest of the 255 counters, from 0.
uint32 HistogramMaximum(const uint32* counts);

// count / max x height, truncated; 0 when max is 0. max is taken in single
// precision and height as a float, the quotient in double.
int32 HistogramBarHeight(uint32 count, uint32 max, int32 height);
