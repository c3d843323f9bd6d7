/*
 * Checks how FillPreviewPixelMap describes the planar 8-bit preview buffer and when it attaches a
 * mask to it. SetUp prepares a preview of 30 by 20 with four planes and fills the map once. A test
 * that changes the host record or the preview afterwards has to call Refill before it looks at map
 * or mask.
 */
#include <gtest/gtest.h>

#include "preview_fixture.h"
#include "preview_pixel_map.h"

namespace {

class PixelMap : public PreviewFixture {
 protected:
  void SetUp() override {
    PreviewFixture::SetUp();
    UsePreview(30, 20, 4);
    host.record.imageMode = plugInModeRGB96;
    host.SetFilterRect(VRect{0, 0, 60, 90});
    // Top, left, bottom, right: 20 rows of 30 columns, matching UsePreview. The filter rectangle
    // differs on purpose, so bounds taken from it would fail.
    host.bigDocument.inRect32 = VRect{5, 6, 25, 36};
    FillPreviewPixelMap(&map, &mask);
  }
  void Refill() { FillPreviewPixelMap(&map, &mask); }

  PSPixelMap map;
  PSPixelMask mask;
};

TEST_F(PixelMap, DescribesTheEightBitPlanes) {
  EXPECT_EQ(map.version, 1);
  EXPECT_EQ(map.bounds.top, 5);
  EXPECT_EQ(map.bounds.right, 36);
  EXPECT_EQ(map.imageMode, plugInModeRGBColor);
  EXPECT_EQ(map.rowBytes, 30);
  EXPECT_EQ(map.colBytes, 1);
  EXPECT_EQ(map.planeBytes, 600);
  EXPECT_EQ(map.baseAddr, buffer.data());
  EXPECT_EQ(map.mat, nullptr);
  EXPECT_EQ(map.masks, nullptr);
  EXPECT_EQ(map.maskPhaseRow, 0);
  EXPECT_EQ(map.maskPhaseCol, 0);
}

TEST_F(PixelMap, TransparencyPlaneMasksALayer) {
  host.record.inLayerPlanes = 3;
  host.record.inTransparencyMask = 1;
  Refill();
  ASSERT_EQ(map.masks, &mask);
  EXPECT_EQ(mask.next, nullptr);
  EXPECT_EQ(mask.maskData, Plane(3));
  EXPECT_EQ(mask.rowBytes, 30);
  EXPECT_EQ(mask.colBytes, 1);
  EXPECT_EQ(mask.maskDescription, kSimplePSMask);
}

TEST_F(PixelMap, FloatingSelectionMasksWithTheHostMask) {
  uint8 hostMask[4] = {};
  host.record.isFloating = 1;
  host.record.maskData = hostMask;
  host.record.maskRowBytes = 64;
  // Transparency is announced too, which tests precedence: the host's mask must win over plane 3.
  host.record.inLayerPlanes = 3;
  host.record.inTransparencyMask = 1;
  Refill();
  ASSERT_EQ(map.masks, &mask);
  EXPECT_EQ(mask.maskData, hostMask);
  EXPECT_EQ(mask.rowBytes, 64);
}

TEST_F(PixelMap, NoMaskPastTheBuffer) {
  // Transparency announced, but only the three colour planes delivered.
  UsePreview(30, 20, 3);
  host.record.inLayerPlanes = 3;
  host.record.inTransparencyMask = 1;
  Refill();
  EXPECT_EQ(map.masks, nullptr);
}

}  // namespace
