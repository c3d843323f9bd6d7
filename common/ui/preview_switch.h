// The before/after switch of the preview and the preview's luminance
// histogram: module-wide state shared by the settings dialog, the preview
// processing and Tovric's operator.
#pragma once

#include "pitypes.h"

// 1: the preview shows, and Tovric's operator writes, the processed image.
// Any other value means the unprocessed image; readers compare with 1.
// Starts at 1 and keeps its value while the plug-in stays loaded.
extern int32 gShowProcessed;

// Counters for the luminance indices 0..254 of the preview as shown; a
// pixel of index 255 has no counter.
constexpr int kHistogramBins = 255;
extern uint32 gHistogram[kHistogramBins];

int32 GetShowProcessed();
void SetShowProcessed(int32 showProcessed);
