// The host's change of an image's depth, as an editor's mode change does it
// before a filter runs at another depth. Linear throughout, the same rules
// as scripts/imageconv.py: 8 <-> 16 bits scale 255 <-> 32768 with rounding;
// integers become floats by division by their full scale; floats become
// integers clamped to 0..1 (NaN as 0), scaled, rounded to nearest, halves
// to even.
#pragma once

#include "image_file.h"

// The samples of image at the new depth (8, 16 or 32); the mask is kept.
// Nothing changes for the image's own depth. False (and the image as it
// was) for another depth or memory the host cannot get.
bool ChangeDepth(LvimImage* image, int32_t depth);
