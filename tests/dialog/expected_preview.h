// The preview the dialog should show, computed here from the host's image
// with this program's own copy of the operator: the area sampled at the
// divisor as the host delivers it, then Tovric's 8-bit operator with the
// dialog's settings when the processed image is shown.
#pragma once

#include <vector>

#include "host_image.h"
#include "parameter_record.h"

struct ExpectedPreview {
  int32 width = 0;
  int32 height = 0;
  std::vector<uint8> rgb;   // interleaved

  uint32_t Pixel(int32 x, int32 y) const {
    const uint8* p = &rgb[3 * (size_t(y) * width + x)];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  }
  // The 255 histogram counters of these pixels.
  std::vector<uint32> Histogram() const;
};

ExpectedPreview ComputeExpectedPreview(const HostImage& image, int32 divisor,
                                       const ParameterRecord& settings, bool processed);
