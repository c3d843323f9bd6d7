#include "preview_pixel_map.h"

#include "frame.h"
#include "image_modes.h"

void FillPreviewPixelMap(PSPixelMap* map, PSPixelMask* mask) {
  const PreviewState& s = *gPreviewState;
  const FilterRecord& fr = *gFilterRecord;
  *map = PSPixelMap{};
  map->version = 1;
  map->bounds = GetInRect();
  map->imageMode = DisplayModeForImageMode(fr.imageMode);
  map->rowBytes = s.previewWidth;
  map->colBytes = 1;
  map->planeBytes = s.previewPlaneBytes;
  map->baseAddr = s.previewBuffer;
  map->mat = nullptr;
  map->masks = nullptr;
  map->maskPhaseRow = 0;
  map->maskPhaseCol = 0;

  *mask = PSPixelMask{};
  mask->next = nullptr;
  mask->colBytes = 1;
  mask->maskDescription = kSimplePSMask;
  if (fr.isFloating) {
    mask->maskData = fr.maskData;
    mask->rowBytes = fr.maskRowBytes;
    map->masks = mask;
  } else if (fr.inLayerPlanes != 0 && fr.inTransparencyMask != 0) {
    // The transparency plane follows the colour planes; a host that
    // announces transparency without delivering the plane gets no mask
    // rather than a pointer past the buffer.
    const uint16 plane = PlaneCountForImageMode(fr.imageMode, 0);
    if (plane < fr.planes && s.previewBuffer != nullptr) {
      mask->maskData = s.previewBuffer + intptr_t(plane) * s.previewPlaneBytes;
      mask->rowBytes = s.previewWidth;
      map->masks = mask;
    }
  }
}
