// Pixels handed to the host's displayPixels callback.
#pragma once

#include "pitypes.h"

struct PSPixelMask {
  // Masks form a singly linked list through this pointer.
  PSPixelMask* next;
  void* maskData;
  int32 rowBytes;
  int32 colBytes;
  int32 maskDescription;
};

// The members from mat onward belong to version 1, so version must tell the reader whether they
// are present; without them the map ends after baseAddr, at 40 bytes on i686.
struct PSPixelMap {
  int32 version;
  VRect bounds;
  int32 imageMode;
  int32 rowBytes;
  int32 colBytes;
  // Together with rowBytes and colBytes this locates a sample from baseAddr, for interleaved and
  // planar data alike.
  int32 planeBytes;
  void* baseAddr;
  // version 1
  PSPixelMask* mat;
  PSPixelMask* masks;
  int32 maskPhaseRow;
  int32 maskPhaseCol;
};

#if defined(__i386__) || defined(_M_IX86)
static_assert(offsetof(PSPixelMap, bounds) == 4, "bounds at 4");
static_assert(offsetof(PSPixelMap, imageMode) == 20, "imageMode at 20");
static_assert(offsetof(PSPixelMap, baseAddr) == 36, "baseAddr at 36");
static_assert(offsetof(PSPixelMap, maskPhaseCol) == 52, "maskPhaseCol at 52");
static_assert(sizeof(PSPixelMap) == 56, "a version-1 pixel map is 56 bytes");
static_assert(offsetof(PSPixelMask, maskDescription) == 16, "maskDescription at 16");
static_assert(sizeof(PSPixelMask) == 20, "PSPixelMask is 20 bytes");
#endif
