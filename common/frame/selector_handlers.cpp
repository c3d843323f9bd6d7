// Tovric's handlers of the parameters, prepare and start selectors, and the
// continue and finish handlers both plug-ins share.
#include "frame.h"

namespace {

// The ten settings and the flag; the trailing bytes are not part of it.
void CopySettings(const ParameterRecord& from, ParameterRecord* to) {
  to->luminosity = from.luminosity;
  to->saturation = from.saturation;
  to->strength = from.strength;
  to->radius = from.radius;
  to->adaptation = from.adaptation;
  to->contrast = from.contrast;
  to->highlights = from.highlights;
  to->shadows = from.shadows;
  to->midtones = from.midtones;
  to->gamma = from.gamma;
  to->ignS = from.ignS;
}

}  // namespace

void DoParameters() {
  if (gFilterRecord->parameters == nullptr) CreateParameterHandle();
  // Also after a refused parameters handle: a created handle stays with the
  // host, so the next call only has to create the one still missing.
  if (*gDataSlot == 0) CreatePreviewStateHandle();
  if (*gResult != noErr) return;
  LockHandles();
  if (*gResult != noErr) return;
  SetDefaultParameters();
  InitPreviewState();
}

void DoPrepare() {
  if (gFilterRecord->parameters != nullptr && *gDataSlot != 0)
    LockHandles();
  else
    DoParameters();

  // The allowance is set whatever happened to the handles.
  const VRect r = GetFilterRect();
  const int64 width = int64(r.right) - r.left;
  const int64 height = int64(r.bottom) - r.top;
  const int64 planes = int64(gFilterRecord->planes) + (gFilterRecord->maskData != nullptr ? 1 : 0);
  SetMemoryAllowance(planes, width, height);
}

void DoStart() {
  LockHandles();
  if (*gResult != noErr) return;
  ForgetPreviewBuffer();
  ReadRegistryParameters();  // nothing recorded or unreadable: the handle's settings stay

  ParameterRecord snapshot = *gParameters;
  if (RunMainDialog() == 1) {
    DoFilter();
  } else {
    CopySettings(snapshot, gParameters);
    *gResult = userCanceledErr;
  }
}

void DoContinue() {
  // A host keeps calling continue while any of the input, output and mask
  // rectangles is non-empty, so all three are emptied: with a selection an
  // untouched mask rectangle would keep the run going for ever.
  const VRect empty{0, 0, 0, 0};
  SetInRect(empty);
  SetOutRect(empty);
  SetMaskRect(empty);
}

void DoFinish() {
  LockHandles();
  if (*gResult != noErr) return;
  WriteRegistryParameters();  // a failure to record is not the host's concern
}
