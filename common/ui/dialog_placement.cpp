/*
 * Does the placement arithmetic on plain integers, without window calls, so callers supply all
 * measurements.
 */
#include "dialog_placement.h"

#include <algorithm>

VPoint CenteredDialogPosition(const DialogPlacementInput& in) {
  int32 a = in.captionButton;
  // A width of 30 without a system menu gives 30 - 10 = 20.
  if (!in.hasSystemMenu) a -= a / 3;
  const int32 refWidth = in.reference.right - in.reference.left;
  const int32 refHeight = in.reference.bottom - in.reference.top;
  int32 x = in.reference.left + std::max(0, refWidth - in.width) / 2 - a;
  int32 y = in.reference.top + std::max(0, refHeight - in.height) / 3;
  // A dialog wider than the screen starts at 0 and overflows on the right.
  if (x + in.width > in.screenWidth) x = std::max(0, in.screenWidth - in.width);
  if (y + in.height > in.screenHeight) y = std::max(0, in.screenHeight - in.height);
  VPoint p;
  p.h = x;
  p.v = y;
  return p;
}

int32 ClientExtentForPreview(int32 clientExtent, int32 outlineFarEdge) {
  return std::max(clientExtent, outlineFarEdge + kPreviewMargin);
}
