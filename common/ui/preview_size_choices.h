// The entries of the Preview Size box, in list order, with the divisor each
// one stores into previewScale.
#pragma once

#include "pitypes.h"

struct PreviewSizeChoice {
  const char* label;
  int32 divisor;
};

constexpr int32 kPreviewSizeChoiceCount = 5;
extern const PreviewSizeChoice PreviewSizeChoices[kPreviewSizeChoiceCount];

// The label whose divisor equals the scale exactly, or NULL (a fitted scale
// with a fraction shows no label).
const char* PreviewSizeLabelForScale(float previewScale);
