// What the Pellimar dialog should show and what OK should do to the image,
// computed here with this program's own copy of the operator: the area
// sampled at the divisor as the host delivers it, converted to the 8-bit
// preview (8 and 16-bit images) or kept as floats (32-bit images), then
// Pellimar's curve with the dialog's settings when the processed image is
// shown.
#pragma once

#include <vector>

#include "expected_preview.h"
#include "host_image.h"
#include "parameter_record.h"

struct PellimarExpected {
  ExpectedPreview preview;          // the bytes shown
  std::vector<uint32> histogram;    // the 255 counters of those pixels
};

PellimarExpected ComputePellimarPreview(const HostImage& image, int32 divisor,
                                        const ParameterRecord& settings, bool processed);

// The image's pixels after the whole-image pass with these settings (an RGB
// image without transparency).
std::vector<uint8> PellimarFiltered(const HostImage& image, const ParameterRecord& settings);
