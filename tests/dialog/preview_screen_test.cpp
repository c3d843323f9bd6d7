// What the dialog's client area shows: the preview pixels as the operator
// computes them, the outline around them, and the histogram bars.
#include "histogram_bars.h"
#include "screen_checks.h"
#include "tovric_session.h"

namespace {

class PreviewScreen : public TovricSession {};

TEST_F(PreviewScreen, PixelsOutlineAndHistogram) {
  NewHost(240, 180);
  Start([&](DialogDriver& d) {
    d.Settle();
    const ExpectedPreview expected =
        ComputeExpectedPreview(host_->image(), PreviewDivisor(), Settings(), true);
    ASSERT_EQ(PreviewDivisor(), 2);   // an area inside the frame is shown halved
    const POINT origin = PreviewOrigin(d, kPreviewFrame);
    WindowPixels screen = d.Capture();
    EXPECT_TRUE(PreviewShown(screen, origin, expected));

    // A black line 2 pixels out on every side, background 1 pixel out.
    const int left = origin.x - 2, top = origin.y - 2;
    const int right = origin.x + expected.width + 1, bottom = origin.y + expected.height + 1;
    int outline = 0, gap = 0;
    for (int x = left; x <= right; ++x) {
      outline += screen.At(x, top) != kBlack;
      outline += screen.At(x, bottom) != kBlack;
    }
    for (int y = top; y <= bottom; ++y) {
      outline += screen.At(left, y) != kBlack;
      outline += screen.At(right, y) != kBlack;
    }
    for (int x = left + 1; x < right; ++x) {
      gap += screen.At(x, top + 1) == kBlack;
      gap += screen.At(x, bottom - 1) == kBlack;
    }
    EXPECT_EQ(outline, 0) << "outline pixels missing";
    EXPECT_EQ(gap, 0) << "outline pixels touching the preview";

    // The bars, for boxes of three widths: counter k in column k, in two
    // columns each, or every 2.55th counter.
    const std::vector<uint32> counts = expected.Histogram();
    const uint32 max = HistogramMaximum(counts.data());
    ASSERT_GT(max, 0u);
    const RECT box = d.ItemRect(kHistogramFrame);
    for (int width : {255, 510, 100}) {
      SCOPED_TRACE("box " + std::to_string(width) + " wide");
      d.PlaceItem(kHistogramFrame, RECT{box.left, box.top, box.left + width, box.bottom});
      d.Repaint();
      screen = d.Capture();
      const int H = box.bottom - box.top;
      int wrong = 0, tallest = 0;
      for (int k = 0; k < width; ++k) {
        const int x = box.left - 1 + k;
        const int h = HistogramBarHeight(counts[HistogramBin(k, width)], max, H);
        tallest = std::max(tallest, h);
        for (int j = 0; j < H; ++j)
          wrong += screen.At(x, box.bottom - j) != (j < h ? kBlack : kWhite);
      }
      EXPECT_EQ(wrong, 0) << "histogram pixels differ";
      EXPECT_EQ(tallest, H);   // the largest counter fills the box
    }
    d.Click(IDCANCEL);
  });
}

TEST_F(PreviewScreen, TransparentPixelsShowTheHostsBackdrop) {
  // The synthetic layer is transparent in its first column only.
  NewHost(160, 120, 8, true);
  Start([&](DialogDriver& d) {
    const int calls = Advances().calls;
    d.Click(kSeeBeforeAfter);
    EXPECT_EQ(Advances().calls, calls + 4);   // the transparency plane too
    d.Settle();
    const ExpectedPreview unprocessed =
        ComputeExpectedPreview(host_->image(), PreviewDivisor(), Settings(), false);
    const POINT origin = PreviewOrigin(d, kPreviewFrame);
    const WindowPixels screen = d.Capture();
    int wrong = 0;
    for (int32 y = 0; y < unprocessed.height; ++y) {
      // Column 0 lets the host's checkerboard through; column 1 is opaque.
      const uint32_t backdrop = (y / 8) % 2 ? 0xCCCCCC : 0xFFFFFF;
      wrong += screen.At(origin.x, origin.y + y) != backdrop;
      wrong += screen.At(origin.x + 1, origin.y + y) != unprocessed.Pixel(1, y);
    }
    EXPECT_EQ(wrong, 0);
    d.Click(IDCANCEL);
  });
}

}  // namespace
