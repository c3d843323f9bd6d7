/*
 * Serves as the display callback handed to the plug-in: every call with a map and a rectangle is
 * logged, then, if it brings a device context, the visible part is blended over a checkerboard and
 * drawn. The log is global to the process and grows until it is reset, so callers should reset it
 * between runs they want to tell apart.
 */
#include "display_pixels.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace {

std::vector<DisplayPixelsCall> gLog;

// Behind transparent pixels the host shows a light checkerboard, as image
// editors do for layers.
uint8 Checker(int32 row, int32 col) { return ((row / 8 + col / 8) % 2) ? 0xCC : 0xFF; }

struct Source {
  const PSPixelMap* map;
  int32 planes;   // 3 for the colour modes painted as RGB, else 1 (grey)
  const PSPixelMask* mask;

  // Coordinates are in the map's own system, so bounds.top and bounds.left address the first byte.
  // Nothing is range-checked here; Paint stays inside the bounds by clipping first.
  const uint8* At(int32 row, int32 col, int32 plane) const {
    return static_cast<const uint8*>(map->baseAddr) + intptr_t(row - map->bounds.top) * map->rowBytes +
           intptr_t(col - map->bounds.left) * map->colBytes + intptr_t(plane) * map->planeBytes;
  }
  // The mask shares the map's origin but has its own row and column steps. No mask means fully
  // opaque.
  uint8 Opacity(int32 row, int32 col) const {
    if (mask == nullptr || mask->maskData == nullptr) return 255;
    const uint8 m = static_cast<const uint8*>(mask->maskData)
        [intptr_t(row - map->bounds.top) * mask->rowBytes + intptr_t(col - map->bounds.left) * mask->colBytes];
    return mask->maskDescription == kInvertPSMask ? uint8(255 - m) : m;
  }
};

int32 PaintedPlanes(int32 imageMode) {
  switch (imageMode) {
    case plugInModeRGBColor:
    case plugInModeHSLColor:
    case plugInModeHSBColor:
    case plugInModeLabColor:
    case plugInModeIndexedColor:
      return 3;
    default:
      return 1;
  }
}

// Adding 127 before the division rounds to the nearest value: 200 at opacity 128 over 255 gives
// (25600 + 32385 + 127) / 255 = 227. Opacity 255 returns the value and 0 the background.
uint8 Blend(uint8 value, uint8 opacity, uint8 behind) {
  return uint8((value * opacity + behind * (255 - opacity) + 127) / 255);
}

// Paints the part of srcRect that lies inside the map's bounds into the
// device context, its top-left corner at (dstCol, dstRow).
OSErr Paint(const PSPixelMap* map, const VRect* srcRect, int32 dstRow, int32 dstCol, HDC hdc) {
  const VRect& b = map->bounds;
  const int32 top = std::max(srcRect->top, b.top), left = std::max(srcRect->left, b.left);
  const int32 bottom = std::min(srcRect->bottom, b.bottom), right = std::min(srcRect->right, b.right);
  // An empty overlap counts as success with nothing drawn.
  if (bottom <= top || right <= left) return noErr;
  const int32 width = right - left, height = bottom - top;

  // Masks are read from version 1 on, since an older map does not have the field.
  Source src{map, PaintedPlanes(map->imageMode), map->version >= 1 ? map->masks : nullptr};
  std::vector<uint32_t> pixels(size_t(width) * height);
  for (int32 y = 0; y < height; ++y) {
    for (int32 x = 0; x < width; ++x) {
      const int32 row = top + y, col = left + x;
      uint8 rgb[3];
      // A grey map repeats plane 0 in all three channels.
      for (int32 c = 0; c < 3; ++c) rgb[c] = *src.At(row, col, src.planes == 3 ? c : 0);
      const uint8 a = src.Opacity(row, col);
      // The pattern is counted from the corner of the painted part, not from the map's origin.
      const uint8 behind = Checker(y, x);
      for (uint8& c : rgb) c = Blend(c, a, behind);
      pixels[size_t(y) * width + x] = (uint32_t(rgb[0]) << 16) | (uint32_t(rgb[1]) << 8) | rgb[2];
    }
  }
  BITMAPINFO info;
  std::memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;   // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // Clipping at the left or top shifts the target by the same amount: with srcRect.left -5,
  // bounds.left 0 and dstCol 10, drawing starts at column 15.
  const int lines = SetDIBitsToDevice(hdc, dstCol + (left - srcRect->left), dstRow + (top - srcRect->top),
                                      width, height, 0, 0, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
  return lines == height ? noErr : paramErr;
}

OSErr PI_CDECL DisplayPixels(const PSPixelMap* source, const VRect* srcRect, int32 dstRow,
                             int32 dstCol, void* platformContext) {
  if (!source || !srcRect) return paramErr;
  DisplayPixelsCall call;
  // Zeroed first so that the fields a version-0 map does not supply are null in the log.
  std::memset(&call.map, 0, sizeof call.map);
  std::memset(&call.mask, 0, sizeof call.mask);
  // A version-0 map ends before its mask fields.
  std::memcpy(&call.map, source,
              source->version >= 1 ? sizeof(PSPixelMap) : offsetof(PSPixelMap, mat));
  if (source->version >= 1 && source->masks) {
    call.hasMask = true;
    // The mask record is copied because the map copy holds just a pointer to it. Pixel and mask
    // data are not copied, so their addresses in the log may outlive the memory.
    call.mask = *source->masks;
  }
  call.srcRect = *srcRect;
  call.dstRow = dstRow;
  call.dstCol = dstCol;
  call.platformContext = platformContext;
  // Logged before the layout checks, so calls refused below can still be inspected.
  gLog.push_back(call);
  if (platformContext == nullptr) return noErr;   // nothing to paint into
  if (source->baseAddr == nullptr || source->rowBytes <= 0 || source->colBytes <= 0 ||
      source->planeBytes < 0)
    return paramErr;
  return Paint(&call.map, srcRect, dstRow, dstCol, static_cast<HDC>(platformContext));
}

}  // namespace

DisplayPixelsProc HostDisplayPixelsProc() { return DisplayPixels; }
const std::vector<DisplayPixelsCall>& DisplayPixelsLog() { return gLog; }
void ResetDisplayPixels() { gLog.clear(); }
