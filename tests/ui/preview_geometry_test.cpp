/*
 * Checks how a filter area becomes a reduced preview request. The frame's inside and the area give
 * a rectangle and a fractional scale; the scale's integer part then divides the area into the
 * rectangles asked of the host, whose extents become the preview's width, height and plane size.
 * The frame must be in previewRect before FitPreviewScale runs, and the scale must be set before
 * SetupPreviewRequest, which writes previewRect itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "frame.h"
#include "preview_fixture.h"
#include "preview_geometry.h"

namespace {

// Vertical side first, in VRect's own order, so a width is the fourth argument minus the second.
VRect R(int32 top, int32 left, int32 bottom, int32 right) { return VRect{top, left, bottom, right}; }

void ExpectRect(const VRect& r, int32 top, int32 left, int32 bottom, int32 right) {
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.bottom, bottom);
  EXPECT_EQ(r.right, right);
}

// A frame control whose inside (inset by 2) is width x height.
VRect FrameOfInside(int32 width, int32 height) { return R(10, 20, 10 + height + 4, 20 + width + 4); }

TEST(ScaleRect, DividesEachCoordinateTowardZero) {
  VRect r = R(-7, 7, 601, -1001);
  ScaleRect(&r, 1, 2);
  ExpectRect(r, -3, 3, 300, -500);

  VRect same = R(1, 2, 3, 4);
  // A divisor of 0 leaves the rectangle alone: nothing is divided, and the factor 5 is not applied
  // either.
  ScaleRect(&same, 5, 0);
  ExpectRect(same, 1, 2, 3, 4);

  VRect grown = R(1, 2, 3, 4);
  ScaleRect(&grown, 3, -1);
  ExpectRect(grown, -3, -6, -9, -12);
}

TEST(ScaleRect, KeepsCoordinatesBeyondSixteenBitsWhole) {
  // Divided coordinates past 32767 stay ordered instead of wrapping.
  VRect r = R(0, 1900000, 600, 1901000);
  ScaleRect(&r, 1, 3);
  ExpectRect(r, 0, 633333, 200, 633666);
}

TEST(InsetAndCopy, MoveEachSide) {
  VRect r = R(10, 20, 30, 40);
  // The second argument moves left and right inwards by 2, the third moves top and bottom by 3.
  InsetVRect(&r, 2, 3);
  ExpectRect(r, 13, 22, 27, 38);
  VRect copy{};
  CopyVRect(&r, &copy);
  ExpectRect(copy, 13, 22, 27, 38);
}

// The result stays within 1 to 32767: 0 could not be divided by, and 32767 is the largest whole
// part that a signed 16.16 rate, such as the 3 << 16 below, can hold.
TEST(PreviewDivisor, TruncatesAndStaysUsable) {
  EXPECT_EQ(PreviewDivisor(2.994f), 2);
  EXPECT_EQ(PreviewDivisor(5.0f), 5);
  EXPECT_EQ(PreviewDivisor(0.5f), 1);
  EXPECT_EQ(PreviewDivisor(0.0f), 1);
  EXPECT_EQ(PreviewDivisor(NAN), 1);
  EXPECT_EQ(PreviewDivisor(1e9f), 32767);
}

// The name becomes part of the generated test's name, so it may hold only letters, digits and
// underscores and must be unique.
struct FitCase {
  const char* name;
  VRect filter;
  int32 insideWidth, insideHeight;
  VRect rect;
  float scale;
};

class FitPreviewTable : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitPreviewTable, GivesRectAndScale) {
  const FitCase& c = GetParam();
  const PreviewFit fit = FitPreview(FrameOfInside(c.insideWidth, c.insideHeight), c.filter);
  ExpectRect(fit.rect, c.rect.top, c.rect.left, c.rect.bottom, c.rect.right);
  // Compared exactly, which is why the table gives its fractional scales as divisions and not as
  // rounded decimals.
  EXPECT_EQ(fit.scale, c.scale);
}

// The divisors agree with extent / inside + 1 in whole numbers: 1000 / 400 + 1 = 3, and also 800 /
// 400 + 1 = 3 at exactly twice the frame. The scale is the area's extent over the reduced one, so
// 101 rows shown in 50 give 2.02.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitPreviewTable,
    ::testing::Values(
        // A tie (3 and 3): the width decides the divisor, the height the scale.
        FitCase{"tie_1000x600", R(0, 0, 600, 1000), 400, 300, R(0, 0, 200, 333), 3.0f},
        // The width decides (3 against 2); its scaled extent 334 gives 1000/334.
        FitCase{"off_origin", R(0, 2, 500, 1002), 400, 300, R(0, 0, 166, 334), 1000.0f / 334.0f},
        // Areas inside the frame get divisor 2, the scale from the height.
        FitCase{"fits_even_height", R(0, 0, 100, 150), 400, 300, R(0, 0, 50, 75), 2.0f},
        FitCase{"fits_odd_height_even_top", R(0, 0, 101, 150), 400, 300, R(0, 0, 50, 75),
                202.0f / 100.0f},
        FitCase{"fits_odd_height_odd_top", R(1, 0, 102, 150), 400, 300, R(0, 0, 51, 75),
                202.0f / 102.0f},
        FitCase{"exactly_twice_the_frame", R(0, 0, 600, 800), 400, 300, R(0, 0, 200, 266),
                3.0f},
        // Tiny areas and frames keep at least one pixel each way.
        FitCase{"one_pixel_wide", R(0, 0, 50, 1), 400, 300, R(0, 0, 50, 1), 50.0f / 50.0f},
        FitCase{"frame_without_inside", R(0, 0, 600, 1000), 0, 0, R(0, 0, 1, 1), 1000.0f},
        FitCase{"empty_area", R(5, 5, 5, 5), 400, 300, R(5, 5, 5, 5), 1.0f},
        // Far from the origin of a large document: no wrapped coordinates.
        FitCase{"far_off", R(0, 1900000, 600, 1901000), 400, 300, R(0, 633333, 200, 633666),
                3.0f}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

class PreviewRequest : public PreviewFixture {};

TEST_F(PreviewRequest, FitAndRequestAtTheDivisor) {
  host.SetImageSize(1000, 600);
  state.previewRect = FrameOfInside(400, 300);
  FitPreviewScale();
  SetupPreviewRequest();
  EXPECT_EQ(state.previewScale, 3.0f);
  ExpectRect(host.InRect(), 0, 0, 200, 333);
  ExpectRect(host.MaskRect(), 0, 0, 200, 333);
  EXPECT_EQ(host.record.inputRate, 3 << 16);
  EXPECT_EQ(host.record.maskRate, 3 << 16);
  EXPECT_EQ(host.record.inputPadding, 255);
  EXPECT_EQ(host.record.maskPadding, 255);
  EXPECT_EQ(state.previewWidth, 333);
  EXPECT_EQ(state.previewHeight, 200);
  EXPECT_EQ(state.previewPlaneBytes, 333 * 200);
}

TEST_F(PreviewRequest, FractionalScaleRequestsAtItsIntegerPart) {
  // 1000 / 334 lies below 3: the request and the preview use divisor 2, so
  // the preview is 500 wide, wider than the 400 of the frame.
  host.SetImageSize(1100, 500);
  // Starting at column 2 is what makes the reduced width 334: 1002 / 3 - 2 / 3 = 334 - 0, where an
  // area from 0 to 1000 gives 333.
  host.SetFilterRect(R(0, 2, 500, 1002));
  state.previewRect = FrameOfInside(400, 300);
  FitPreviewScale();
  SetupPreviewRequest();
  EXPECT_EQ(host.record.inputRate, 2 << 16);
  ExpectRect(host.InRect(), 0, 1, 250, 501);
  EXPECT_EQ(state.previewWidth, 500);
  EXPECT_EQ(state.previewHeight, 250);
}

TEST_F(PreviewRequest, ChosenDivisorIgnoresTheFrame) {
  host.SetImageSize(1000, 600);
  // Set directly, without FitPreviewScale, so no frame takes part and previewRect receives the
  // whole area.
  state.previewScale = 1.0f;
  SetupPreviewRequest();
  ExpectRect(state.previewRect, 0, 0, 600, 1000);
  EXPECT_EQ(host.record.inputRate, 1 << 16);
  EXPECT_EQ(state.previewPlaneBytes, 600000);
}

TEST_F(PreviewRequest, InvertedAreaGivesAnEmptyPreview) {
  // Halved, the area runs from 25 to 20 and from 30 to 5, extents of -5 and -25. Each must become
  // 0 before they are multiplied, as their product would be a plausible 125 bytes.
  host.SetFilterRect(R(50, 60, 40, 10));
  state.previewScale = 2.0f;
  SetupPreviewRequest();
  EXPECT_EQ(state.previewWidth, 0);
  EXPECT_EQ(state.previewHeight, 0);
  EXPECT_EQ(state.previewPlaneBytes, 0);
}

}  // namespace
