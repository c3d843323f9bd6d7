/*
 * Checks two lookups by image mode: the mode used for display, and the number of planes. For a
 * mode they do not know, the first returns the mode unchanged and the second returns the count its
 * caller passed in.
 */
#include <gtest/gtest.h>

#include "image_modes.h"

namespace {

TEST(ImageModes, DeepModesShowAsTheirEightBitCounterparts) {
  const struct {
    int16 mode;
    int32 shown;
  } cases[] = {{plugInModeGray16, plugInModeGrayScale},   {plugInModeRGB48, plugInModeRGBColor},
               {plugInModeLab48, plugInModeLabColor},     {plugInModeCMYK64, plugInModeCMYKColor},
               {plugInModeDeepMultichannel, plugInModeMultichannel},
               {plugInModeDuotone16, plugInModeDuotone},  {plugInModeRGB96, plugInModeRGBColor},
               {plugInModeGray32, plugInModeGrayScale},   {plugInModeRGBColor, plugInModeRGBColor},
               {plugInModeBitmap, plugInModeBitmap},      {99, 99},
               {-1, -1}};
  for (const auto& c : cases) EXPECT_EQ(DisplayModeForImageMode(c.mode), c.shown) << c.mode;
}

// 77 equals none of the fixed plane counts, so seeing it shows that the fallback came back. The
// multichannel modes take it as well, as the mode alone does not fix their number of planes.
TEST(ImageModes, PlaneCountsWithFallback) {
  const struct {
    int16 mode;
    uint16 planes;
  } cases[] = {{plugInModeBitmap, 1},           {plugInModeIndexedColor, 3}, {plugInModeRGBColor, 3},
               {plugInModeCMYKColor, 4},        {plugInModeCMYK64, 4},       {plugInModeRGB96, 3},
               {plugInModeGray32, 1},           {plugInModeMultichannel, 77},
               {plugInModeDeepMultichannel, 77}, {18, 77},                   {-1, 77}};
  for (const auto& c : cases) EXPECT_EQ(PlaneCountForImageMode(c.mode, 77), c.planes) << c.mode;
}

}  // namespace
