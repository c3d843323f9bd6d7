// Tovric's image pass: the operator over the whole filter area, through a
// half-size copy when both sides reach 2048 pixels.
#pragma once

#include "hostapi.h"

OSErr ProcessImage(void* outData, const VRect* rect, int32 outRowBytes);
