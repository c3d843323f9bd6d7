#include "preview_size_choices.h"

// Divisor 5 is labelled "16.75%" and the list is not sorted: stored
// settings and users know the box this way.
const PreviewSizeChoice PreviewSizeChoices[kPreviewSizeChoiceCount] = {
    {"16.75%", 5}, {"25%", 4}, {"33%", 3}, {"50%", 2}, {"100%", 1},
};

const char* PreviewSizeLabelForScale(float previewScale) {
  for (const PreviewSizeChoice& c : PreviewSizeChoices)
    if (previewScale == float(c.divisor)) return c.label;
  return nullptr;
}
