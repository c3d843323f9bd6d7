// The host's displayPixels: it records what it was given and paints the
// pixel map (8-bit planar, RGB or grey, with an optional mask over a light
// checkerboard) into the device context it was handed.
#pragma once

#include <vector>

#include "filter_record.h"
#include "pixel_map.h"

struct DisplayPixelsCall {
  PSPixelMap map;        // as passed (a version-1 map)
  bool hasMask = false;
  PSPixelMask mask;      // the first mask of the chain, when there is one
  VRect srcRect;
  int32 dstRow = 0;
  int32 dstCol = 0;
  void* platformContext = nullptr;
};

DisplayPixelsProc HostDisplayPixelsProc();
const std::vector<DisplayPixelsCall>& DisplayPixelsLog();
void ResetDisplayPixels();
