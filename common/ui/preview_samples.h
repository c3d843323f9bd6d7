// Conversions of host samples and preview pixels to the bytes the preview
// shows and to the histogram's luminance indices.
#pragma once

#include "pitypes.h"

// A 16-bit host sample as a byte: (10 v) / 1285, so 32768 (the host's full
// scale) gives 255 and 32767 gives 254. Samples above 32768 lie outside the
// host's range and show as 255.
uint8 PreviewByteFrom16(uint16 v);

// A 32-bit host sample limited to 0..1, times 255, truncated; NaN gives 0.
uint8 PreviewByteFrom32(float v);

// A processed 32-bit sample times 255, rounded to nearest (halves to even)
// and limited to 0..255; NaN gives 0.
uint8 PreviewByteRounded(float v);

// Luminance index of an 8-bit pixel, 0..255; only (255, 255, 255) gives 255.
int32 LuminanceIndex8(uint8 r, uint8 g, uint8 b);

// Luminance index of a float pixel on the scale where 1.0 is white, 0..255.
int32 LuminanceIndex32(float r, float g, float b);
