// The host gives every rectangle and point twice: 16-bit fields in the
// FilterRecord and, for big documents, 32-bit fields in BigDocumentStruct.
// Every access tests afresh which set is in force.
#include "frame.h"

namespace {

BigDocumentStruct* BigDocument() { return gFilterRecord->bigDocumentData; }

VRect Widen(const Rect& r) { return VRect{r.top, r.left, r.bottom, r.right}; }

VPoint Widen(const Point& p) { return VPoint{p.v, p.h}; }

// The low 16 bits, as the 16-bit fields hold them.
int16 Low16(int32 v) { return int16(uint16(uint32(v))); }

Rect Narrow(const VRect& r) {
  return Rect{Low16(r.top), Low16(r.left), Low16(r.bottom), Low16(r.right)};
}

}  // namespace

bool Using32BitCoordinates() {
  BigDocumentStruct* big = BigDocument();
  return big != nullptr && big->PluginUsing32BitCoordinates != 0;
}

VPoint GetImageSize() {
  return Using32BitCoordinates() ? BigDocument()->imageSize32 : Widen(gFilterRecord->imageSize);
}

VRect GetFilterRect() {
  return Using32BitCoordinates() ? BigDocument()->filterRect32 : Widen(gFilterRecord->filterRect);
}

VRect GetInRect() {
  return Using32BitCoordinates() ? BigDocument()->inRect32 : Widen(gFilterRecord->inRect);
}

VRect GetOutRect() {
  return Using32BitCoordinates() ? BigDocument()->outRect32 : Widen(gFilterRecord->outRect);
}

VRect GetMaskRect() {
  return Using32BitCoordinates() ? BigDocument()->maskRect32 : Widen(gFilterRecord->maskRect);
}

VPoint GetFloatCoord() {
  return Using32BitCoordinates() ? BigDocument()->floatCoord32 : Widen(gFilterRecord->floatCoord);
}

VPoint GetWholeSize() {
  return Using32BitCoordinates() ? BigDocument()->wholeSize32 : Widen(gFilterRecord->wholeSize);
}

void SetInRect(const VRect& rect) {
  if (Using32BitCoordinates())
    BigDocument()->inRect32 = rect;
  else
    gFilterRecord->inRect = Narrow(rect);
}

void SetOutRect(const VRect& rect) {
  if (Using32BitCoordinates())
    BigDocument()->outRect32 = rect;
  else
    gFilterRecord->outRect = Narrow(rect);
}

void SetMaskRect(const VRect& rect) {
  if (Using32BitCoordinates())
    BigDocument()->maskRect32 = rect;
  else
    gFilterRecord->maskRect = Narrow(rect);
}
