/*
 * Converts between screen and dialog client coordinates to record the preview frame and place the
 * preview in it. StorePreviewFrame writes the shared previewRect, while PreviewDestination
 * measures the control afresh and takes only its size from the input rectangle.
 */
#include "dialog_ids.h"
#include "frame.h"
#include "preview_geometry.h"
#include "preview_window.h"

void StorePreviewFrame(HWND dialog) {
  RECT r;
  GetWindowRect(GetDlgItem(dialog, PreviewFrame), &r);
  POINT topLeft = {r.left, r.top};
  POINT bottomRight = {r.right, r.bottom};
  ScreenToClient(dialog, &topLeft);
  ScreenToClient(dialog, &bottomRight);
  VRect& frame = gPreviewState->previewRect;
  frame.top = PreviewCoordinate(topLeft.y);
  frame.left = PreviewCoordinate(topLeft.x);
  frame.bottom = PreviewCoordinate(bottomRight.y);
  frame.right = PreviewCoordinate(bottomRight.x);
}

RECT DialogItemClientRect(HWND dialog, int item) {
  RECT r = {0, 0, 0, 0};
  GetWindowRect(GetDlgItem(dialog, item), &r);
  POINT origin = {0, 0};
  ClientToScreen(dialog, &origin);
  OffsetRect(&r, -origin.x, -origin.y);
  return r;
}

RECT PreviewDestination(HWND dialog) {
  const RECT frame = DialogItemClientRect(dialog, PreviewFrame);
  const VRect in = GetInRect();
  RECT dest;
  dest.left = frame.left + 2;
  dest.top = frame.top + 2;
  // The frame does not limit the size: with frame.left 10 and an input of 40..140, dest spans
  // 12..112.
  dest.right = dest.left + (in.right - in.left);
  dest.bottom = dest.top + (in.bottom - in.top);
  return dest;
}
