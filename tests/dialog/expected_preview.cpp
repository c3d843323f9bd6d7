/*
 * Builds the reference image for preview checks by sampling the host's image at every divisor-th
 * pixel and, on request, running the tone operator over the result in place. Histogram then counts
 * those pixels by luminance index.
 */
#include "expected_preview.h"

#include "fpu_state.h"
#include "local_tone_map.h"
#include "plugin_globals.h"
#include "preview_geometry.h"
#include "preview_samples.h"
#include "preview_switch.h"

std::vector<uint32> ExpectedPreview::Histogram() const {
  std::vector<uint32> counts(255, 0);
  for (size_t j = 0; j < rgb.size(); j += 3) {
    const int32 index = LuminanceIndex8(rgb[j], rgb[j + 1], rgb[j + 2]);
    // There are 255 counters, 0 to 254, so index 255 has none and such pixels go uncounted.
    if (index < 255) ++counts[index];
  }
  return counts;
}

ExpectedPreview ComputeExpectedPreview(const HostImage& image, int32 divisor,
                                       const ParameterRecord& settings, bool processed) {
  VRect r = image.filterRect();
  ScaleRect(&r, 1, int16(divisor));
  ExpectedPreview out;
  out.width = r.right - r.left;
  out.height = r.bottom - r.top;
  out.rgb.resize(size_t(3) * out.width * out.height);
  for (int32 y = 0; y < out.height; ++y)
    for (int32 x = 0; x < out.width; ++x)
      for (int32 p = 0; p < 3; ++p) {
        // With divisor 2 and r.left 10, column 3 samples image column 26.
        const int32 v = (r.top + y) * divisor, h = (r.left + x) * divisor;
        out.rgb[3 * (size_t(y) * out.width + x) + p] =
            image.Contains(v, h) ? uint8(image.Sample(v, h, p)) : 255;   // the host's padding
      }

  if (!processed) return out;
  FpuStateGuard fpu;
  ParameterRecord copy = settings;
  // The operator reads its settings through this global. It points at a local copy, so it must be
  // cleared before returning.
  gParameters = &copy;
  SetShowProcessed(1);
  ToneMap8(out.width, out.height, out.rgb.data());
  gParameters = nullptr;
  return out;
}
