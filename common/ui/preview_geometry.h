// Where the preview sits and at which divisor the host delivers it: the
// frame in the dialog, the fit of the filter area into it, and the host
// request at the reduced sampling rate. State lives in gPreviewState.
#pragma once

#include "pitypes.h"

// Preview coordinates are 16-bit quantities in 32-bit fields. A result that
// lies outside 16 bits (a far-off area of a very large document) is kept
// whole instead of wrapped, so the rectangle stays ordered.
int32 PreviewCoordinate(int64 value);

// The integer divisor of a preview scale: truncated toward zero and held to
// 1..32767, the range a 16-bit divisor and a 16.16 sampling rate can carry.
int16 PreviewDivisor(float previewScale);

// Each coordinate times num / den, truncated toward zero; den 0: unchanged.
void ScaleRect(VRect* rect, int16 num, int16 den);
// left + dh, top + dv, right - dh, bottom - dv.
void InsetVRect(VRect* rect, int16 dh, int16 dv);
void CopyVRect(const VRect* from, VRect* to);

struct PreviewFit {
  VRect rect;        // the filter rectangle divided by the divisor
  float scale;       // the ratio along the deciding axis
};

// The divisor that fits the filter area into the frame (the frame control's
// rectangle, inset by 2 here), and the preview rectangle it gives.
PreviewFit FitPreview(const VRect& frame, const VRect& filter);

// On gPreviewState and gFilterRecord.
void FitPreviewScale();
void ScalePreviewRect();
void SetupPreviewRequest();
