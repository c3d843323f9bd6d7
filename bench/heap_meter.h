// Peak heap use of one call. The benchmark program replaces the C heap's
// entry points (malloc, calloc, realloc, free and the aligned forms) with
// counting ones that forward to the C library's own, so every block taken
// by the operators, the C++ runtime and OpenCV is seen. Blocks are counted
// by their usable size, which is what they occupy.
#pragma once

#include <cstdint>

// Starts a measurement: the peak is reset to the bytes live now.
void BeginHeapMeasurement();
// The largest number of bytes that were live at one time since the start,
// beyond those live at the start.
int64_t PeakHeapSinceBegin();
// Bytes live now.
int64_t LiveHeapBytes();
