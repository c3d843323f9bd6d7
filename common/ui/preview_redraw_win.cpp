/*
 * Marks preview areas for repainting and enlarges the dialog when the preview needs more room.
 * ErasePreview and FitDialogToPreview both work from the current PreviewDestination, so their
 * result follows the input rectangle at the time of the call.
 */
#include "dialog_placement.h"
#include "preview_window.h"

void InvalidatePreview(HWND dialog) {
  RECT r;
  GetWindowRect(dialog, &r);
  POINT topLeft = {r.left, r.top};
  POINT bottomRight = {r.right, r.bottom};
  ScreenToClient(dialog, &topLeft);
  ScreenToClient(dialog, &bottomRight);
  RECT client = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  InvalidateRect(dialog, &client, FALSE);
}

void ErasePreview(HWND dialog) {
  RECT outline = PreviewDestination(dialog);
  // Two pixels on each side take in the outline PaintPreview draws.
  InflateRect(&outline, 2, 2);
  InvalidateRect(dialog, &outline, TRUE);
}

void FitDialogToPreview(HWND dialog) {
  RECT outline = PreviewDestination(dialog);
  InflateRect(&outline, 2, 2);
  RECT client;
  GetClientRect(dialog, &client);
  const int32 width = ClientExtentForPreview(client.right, outline.right);
  const int32 height = ClientExtentForPreview(client.bottom, outline.bottom);
  if (width == client.right && height == client.bottom) return;
  RECT window;
  GetWindowRect(dialog, &window);
  // Window minus client extent is the border: window 400, client 384 and wanted 420 give 436.
  SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left + width - client.right,
               window.bottom - window.top + height - client.bottom,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
