#include "histogram_bars.h"
#include "preview_switch.h"
#include "preview_window.h"

// Column k is drawn at x0 - 1 + k, upward from yBottom: one pixel left of
// and below the box's inside, as the stored look of the dialog has it.
void DrawHistogram(HDC hdc, int32 x0, int32 yBottom, int32 x1, int32 yTop) {
  const int32 H = yBottom > yTop ? yBottom - yTop : yTop - yBottom;
  const int32 W = x1 - x0;
  if (W <= 0) return;
  SetROP2(hdc, R2_WHITE);
  for (int32 k = 0; k < W; ++k) {
    MoveToEx(hdc, x0 - 1 + k, yBottom, nullptr);
    LineTo(hdc, x0 - 1 + k, yBottom - H);
  }
  const uint32 max = HistogramMaximum(gHistogram);
  SetROP2(hdc, R2_BLACK);
  for (int32 k = 0; k < W; ++k) {
    const int32 h = HistogramBarHeight(gHistogram[HistogramBin(k, W)], max, H);
    MoveToEx(hdc, x0 - 1 + k, yBottom, nullptr);
    LineTo(hdc, x0 - 1 + k, yBottom - h);
  }
}
