// The description of the preview buffer that the host's displayPixels
// paints: a version-1 pixel map of the 8-bit planes, masked by a floating
// selection's mask or by the layer's transparency plane.
#pragma once

#include "pixel_map.h"

// Fills *map from gPreviewState and gFilterRecord; *mask is filled and
// chained when a mask applies. Both must outlive the displayPixels call.
void FillPreviewPixelMap(PSPixelMap* map, PSPixelMask* mask);
