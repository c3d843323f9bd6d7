// Where a dialog is placed over its owner window, and how far the dialog
// grows so that a preview larger than its frame stays inside it.
#pragma once

#include "pitypes.h"

struct DialogPlacementInput {
  VRect reference;        // owner's client area (or the desktop's), screen coordinates
  int32 captionButton;    // SM_CXSIZE
  bool hasSystemMenu;
  int32 width;            // dialog window size
  int32 height;
  int32 screenWidth;      // SM_CXSCREEN, SM_CYSCREEN
  int32 screenHeight;
};

// Centred horizontally, a third down, shifted left by the caption-button
// width (two thirds of it without a system menu), pulled back onto the
// screen on the right and at the bottom only.
VPoint CenteredDialogPosition(const DialogPlacementInput& in);

// Margin kept between a preview's outline and the dialog's edge when the
// dialog grows for the preview.
constexpr int32 kPreviewMargin = 10;

// The client extent needed along one axis: the current one, or the far edge
// of the preview's outline plus the margin when that is further.
int32 ClientExtentForPreview(int32 clientExtent, int32 outlineFarEdge);
