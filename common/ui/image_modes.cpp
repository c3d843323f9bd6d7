/*
 * Maps image modes to plane counts and to the modes used for display, using one table and one
 * switch that share no changing state.
 */
#include "image_modes.h"

// Indexed directly by mode value, so the entries must keep the order of the plugInMode constants.
const uint16 ImageModePlaneCounts[18] = {
    1,  // plugInModeBitmap
    1,  // plugInModeGrayScale
    3,  // plugInModeIndexedColor
    3,  // plugInModeRGBColor
    4,  // plugInModeCMYKColor
    3,  // plugInModeHSLColor
    3,  // plugInModeHSBColor
    0,  // plugInModeMultichannel: the fallback
    1,  // plugInModeDuotone
    3,  // plugInModeLabColor
    1,  // plugInModeGray16
    3,  // plugInModeRGB48
    3,  // plugInModeLab48
    4,  // plugInModeCMYK64
    0,  // plugInModeDeepMultichannel: the fallback
    1,  // plugInModeDuotone16
    3,  // plugInModeRGB96
    1,  // plugInModeGray32
};

// Reduces the deeper modes to their 8-bit counterparts, so plugInModeRGB48 and plugInModeRGB96
// both become plugInModeRGBColor. Other values, unknown ones included, pass through unchanged.
int32 DisplayModeForImageMode(int16 imageMode) {
  switch (imageMode) {
    case plugInModeGray16: return plugInModeGrayScale;
    case plugInModeRGB48: return plugInModeRGBColor;
    case plugInModeLab48: return plugInModeLabColor;
    case plugInModeCMYK64: return plugInModeCMYKColor;
    case plugInModeDeepMultichannel: return plugInModeMultichannel;
    case plugInModeDuotone16: return plugInModeDuotone;
    case plugInModeRGB96: return plugInModeRGBColor;
    case plugInModeGray32: return plugInModeGrayScale;
    default: return imageMode;
  }
}

uint16 PlaneCountForImageMode(int16 imageMode, uint16 fallback) {
  // The unsigned cast lets one upper bound reject negative modes too: -1 becomes 65535, which is
  // above 17 and yields the fallback.
  const uint16 mode = static_cast<uint16>(imageMode);
  if (mode == plugInModeMultichannel || mode == plugInModeDeepMultichannel || mode > 17)
    return fallback;
  return ImageModePlaneCounts[mode];
}
