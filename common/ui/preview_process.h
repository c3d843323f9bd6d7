// The preview computation shared by both plug-ins: the operator on an
// interleaved copy of the preview (when the processed image is shown) and
// the luminance histogram of what the preview then shows. Each plug-in
// binds its own operator.
#pragma once

#include "pitypes.h"

struct PreviewOperators {
  // Packed interleaved RGB, width x height pixels, processed in place.
  void (*toneMap8)(int32 width, int32 height, uint8* pixels);
  void (*toneMap32)(int32 width, int32 height, float* pixels);
};

// Clears gHistogram, then for depths below 32 runs toneMap8 on the 8-bit
// preview planes and for depth 32 requests planes 0..2 again and runs
// toneMap32 on the host's floats; counts the histogram and writes the
// colour planes back. Scratch memory comes from the C heap and is freed
// before returning; when it cannot be had, the planes stay as loaded.
void ProcessPreviewWith(const PreviewOperators& operators);
