/*
 * Holds the preview switch and histogram counters shared across the module.
 */
#include "preview_switch.h"

int32 gShowProcessed = 1;
uint32 gHistogram[kHistogramBins] = {};

int32 GetShowProcessed() { return gShowProcessed; }

void SetShowProcessed(int32 showProcessed) { gShowProcessed = showProcessed; }
