#include "preview_geometry.h"

#include <algorithm>
#include <limits>

#include "frame.h"

int32 PreviewCoordinate(int64 value) {
  if (value > std::numeric_limits<int32>::max()) return std::numeric_limits<int32>::max();
  if (value < std::numeric_limits<int32>::min()) return std::numeric_limits<int32>::min();
  return static_cast<int32>(value);
}

int16 PreviewDivisor(float previewScale) {
  if (!(previewScale >= 1.0f)) return 1;   // also NaN
  if (previewScale >= 32767.0f) return 32767;
  return static_cast<int16>(previewScale);
}

void ScaleRect(VRect* rect, int16 num, int16 den) {
  if (den == 0) return;
  auto scale = [num, den](int32 c) { return PreviewCoordinate(int64(c) * num / den); };
  rect->left = scale(rect->left);
  rect->top = scale(rect->top);
  rect->right = scale(rect->right);
  rect->bottom = scale(rect->bottom);
}

void InsetVRect(VRect* rect, int16 dh, int16 dv) {
  rect->left = PreviewCoordinate(int64(rect->left) + dh);
  rect->top = PreviewCoordinate(int64(rect->top) + dv);
  rect->right = PreviewCoordinate(int64(rect->right) - dh);
  rect->bottom = PreviewCoordinate(int64(rect->bottom) - dv);
}

void CopyVRect(const VRect* from, VRect* to) {
  to->top = from->top;
  to->left = from->left;
  to->bottom = from->bottom;
  to->right = from->right;
}

namespace {

VRect Divided(const VRect& filter, int16 d) {
  VRect r = filter;
  ScaleRect(&r, 1, d);
  return r;
}

int64 Width(const VRect& r) { return int64(r.right) - r.left; }
int64 Height(const VRect& r) { return int64(r.bottom) - r.top; }

}  // namespace

PreviewFit FitPreview(const VRect& frameRect, const VRect& filter) {
  VRect frame = frameRect;
  InsetVRect(&frame, 2, 2);
  const int64 W = Width(filter);
  const int64 H = Height(filter);
  if (W < 1 || H < 1) return {filter, 1.0f};   // nothing to fit

  // The frame's extent, no larger than the area's; a frame of less than one
  // pixel counts as one so the ratios stay defined.
  const int64 fw = std::max<int64>(1, std::min(Width(frame), W));
  const int64 fh = std::max<int64>(1, std::min(Height(frame), H));
  const int64 rw = (W + fw) / fw;
  const int64 rh = (H + fh) / fh;
  const float quotient = rw >= rh ? float(W + fw) / float(fw) : float(H + fh) / float(fh);
  int16 d = PreviewDivisor(quotient);
  VRect rect = Divided(filter, d);
  // An area only a few pixels across can vanish at that divisor; then the
  // largest divisor that still keeps a pixel in each direction is used.
  if (Width(rect) <= 0 || Height(rect) <= 0) {
    d = static_cast<int16>(std::min<int64>({d, W, H}));
    rect = Divided(filter, d);
  }
  const int64 extent = rw > rh ? Width(rect) : Height(rect);
  const int64 along = rw > rh ? W : H;
  const float scale = extent > 0 ? float(along) / float(extent) : float(d);
  return {rect, scale};
}

void FitPreviewScale() {
  const PreviewFit fit = FitPreview(gPreviewState->previewRect, GetFilterRect());
  gPreviewState->previewRect = fit.rect;
  gPreviewState->previewScale = fit.scale;
}

void ScalePreviewRect() {
  gPreviewState->previewRect = GetFilterRect();
  ScaleRect(&gPreviewState->previewRect, 1, PreviewDivisor(gPreviewState->previewScale));
}

void SetupPreviewRequest() {
  ScalePreviewRect();
  SetInRect(GetFilterRect());
  VRect in = GetInRect();
  const int16 d = PreviewDivisor(gPreviewState->previewScale);
  in.top = PreviewCoordinate(in.top / d);
  in.left = PreviewCoordinate(in.left / d);
  in.bottom = PreviewCoordinate(in.bottom / d);
  in.right = PreviewCoordinate(in.right / d);
  SetInRect(in);
  SetMaskRect(GetInRect());

  gFilterRecord->inputRate = Fixed(d) << 16;
  gFilterRecord->maskRate = gFilterRecord->inputRate;
  gFilterRecord->inputPadding = 255;
  gFilterRecord->maskPadding = gFilterRecord->inputPadding;

  // An inverted rectangle gives an empty preview, and an area too large to
  // hold in one buffer gives none: AllocatePreviewBuffer refuses it.
  const VRect& r = gPreviewState->previewRect;
  const int64 width = std::max<int64>(0, Width(r));
  const int64 height = std::max<int64>(0, Height(r));
  gPreviewState->previewWidth = PreviewCoordinate(width);
  gPreviewState->previewHeight = PreviewCoordinate(height);
  gPreviewState->previewPlaneBytes = PreviewCoordinate(width * height);
}
