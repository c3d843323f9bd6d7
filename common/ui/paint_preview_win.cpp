/*
 * Draws the outline, then the histogram, then the preview pixels on one device context; the pixels
 * need both a buffer and a host callback.
 */
#include "dialog_ids.h"
#include "frame.h"
#include "preview_pixel_map.h"
#include "preview_window.h"

void PaintPreview(HWND dialog) {
  const RECT dest = PreviewDestination(dialog);
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(dialog, &ps);

  // One pixel of background between the outline and the pixels.
  RECT outline = dest;
  // FrameRect draws inside its rectangle: with dest.left 12 the line is column 10 and column 11
  // stays background.
  InflateRect(&outline, 2, 2);
  FrameRect(hdc, &outline, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

  const RECT box = DialogItemClientRect(dialog, HistogramFrame);
  DrawHistogram(hdc, box.left, box.bottom, box.right, box.top);

  if (gPreviewState->previewBuffer != nullptr && gFilterRecord->displayPixels != nullptr) {
    PSPixelMap map;
    PSPixelMask mask;
    FillPreviewPixelMap(&map, &mask);
    gFilterRecord->displayPixels(&map, &map.bounds, dest.top, dest.left, hdc);
  }
  EndPaint(dialog, &ps);
}
