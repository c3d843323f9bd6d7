// How the host's image modes are shown in the preview: the 8-bit display
// mode of each mode, and its number of colour planes.
#pragma once

#include "pitypes.h"

// Colour planes of modes 0..17; entries without a count hold 0 and are
// answered with the caller's fallback.
extern const uint16 ImageModePlaneCounts[18];

// The deep modes map to their 8-bit counterparts; every other mode stays.
int32 DisplayModeForImageMode(int16 imageMode);

// The fallback for multichannel, deep multichannel and every mode above 17
// (negative modes included, compared as unsigned).
uint16 PlaneCountForImageMode(int16 imageMode, uint16 fallback);
