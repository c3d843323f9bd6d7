// Pellimar's image pass: its global curve over the whole filter area.
#pragma once

#include "hostapi.h"

OSErr PellimarProcessImage(void* outData, const VRect* rect, int32 outRowBytes);
