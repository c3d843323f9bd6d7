/*
 * Checks where a dialog lands relative to its owner and the screen, and how far a client extent
 * grows for a preview. The placement tests alter copies of one baseline input, so the expected
 * sums are read against its 800 x 600 owner and 400 x 300 dialog.
 */
#include <gtest/gtest.h>

#include "dialog_placement.h"

namespace {

DialogPlacementInput Input() {
  DialogPlacementInput in;
  in.reference = VRect{100, 200, 700, 1000};   // 800 x 600 at (200, 100)
  in.captionButton = 18;
  in.hasSystemMenu = false;
  in.width = 400;
  in.height = 300;
  in.screenWidth = 1600;
  in.screenHeight = 1200;
  return in;
}

TEST(CenteredDialogPosition, OverTheOwnerAThirdDown) {
  DialogPlacementInput in = Input();
  VPoint p = CenteredDialogPosition(in);
  EXPECT_EQ(p.h, 200 + 200 - 12);   // 18 - 18/3 without a system menu
  EXPECT_EQ(p.v, 100 + 100);
  in.hasSystemMenu = true;
  EXPECT_EQ(CenteredDialogPosition(in).h, 200 + 200 - 18);
}

TEST(CenteredDialogPosition, LargerThanTheOwnerStartsAtItsCorner) {
  DialogPlacementInput in = Input();
  in.width = 1000;
  in.height = 700;
  const VPoint p = CenteredDialogPosition(in);
  EXPECT_EQ(p.h, 200 - 12);
  EXPECT_EQ(p.v, 100);
}

TEST(CenteredDialogPosition, PulledBackOnlyAtTheRightAndBottom) {
  DialogPlacementInput in = Input();
  // Unadjusted, this 400 x 400 owner would give 1400 - 12 = 1388 and 1000 + 33 = 1033; a 400 x 300
  // dialog there crosses both screen edges.
  in.reference = VRect{1000, 1400, 1400, 1800};
  VPoint p = CenteredDialogPosition(in);
  EXPECT_EQ(p.h, 1600 - 400);
  EXPECT_EQ(p.v, 1200 - 300);

  in.width = 2000;   // wider than the screen: at its left edge
  EXPECT_EQ(CenteredDialogPosition(in).h, 0);

  in = Input();
  in.reference = VRect{-500, -900, -100, -100};   // left of and above the screen
  p = CenteredDialogPosition(in);
  EXPECT_EQ(p.h, -900 + 200 - 12);
  EXPECT_EQ(p.v, -500 + 33);
}

TEST(ClientExtentForPreview, GrowsOnlyForALargerPreview) {
  EXPECT_EQ(ClientExtentForPreview(800, 500), 800);
  // 795 is below 800, yet the extent grows to 795 + 10.
  EXPECT_EQ(ClientExtentForPreview(800, 795), 805);
}

}  // namespace
