#include "pellimar_handlers.h"

#include <algorithm>

#include "frame.h"
#include "pellimar_defaults.h"

namespace {

// Creates whichever handle is missing; when both can be had and locked,
// writes the defaults and a fresh preview state. A parameters handle made
// here gets strength and radius of 0: Pellimar's defaults leave those two
// alone, and a host's new handle may hold anything, which would otherwise
// be recorded with the settings.
void CreateHandlesWithDefaults() {
  const bool newParameters = gFilterRecord->parameters == nullptr;
  if (newParameters) CreateParameterHandle();
  if (*gDataSlot == 0) CreatePreviewStateHandle();
  if (*gResult != noErr) return;
  LockHandles();
  if (*gResult != noErr) return;
  if (newParameters) {
    gParameters->strength = 0.0f;
    gParameters->radius = 0.0f;
  }
  PellimarSetDefaultParameters();
  InitPreviewState();
}

// Pellimar's pass maps the host's buffer in place and needs no memory of
// its own, so the estimate counts at most 256 x 256 pixels.
void SetCappedMemoryAllowance() {
  const VRect r = GetFilterRect();
  const int64 width = std::min<int64>(int64(r.right) - r.left, 256);
  const int64 height = std::min<int64>(int64(r.bottom) - r.top, 256);
  const int64 planes = int64(gFilterRecord->planes) + (gFilterRecord->maskData != nullptr ? 1 : 0);
  SetMemoryAllowance(planes, width, height);
}

// Every setting but gamma, which keeps what the dialog left in it.
void RestoreAllButGamma(const ParameterRecord& saved) {
  ParameterRecord& p = *gParameters;
  p.luminosity = saved.luminosity;
  p.saturation = saved.saturation;
  p.strength = saved.strength;
  p.radius = saved.radius;
  p.adaptation = saved.adaptation;
  p.contrast = saved.contrast;
  p.highlights = saved.highlights;
  p.shadows = saved.shadows;
  p.midtones = saved.midtones;
  p.ignS = saved.ignS;
}

}  // namespace

void PellimarDoParameters() { CreateHandlesWithDefaults(); }

void PellimarDoPrepare() {
  if (gFilterRecord->parameters != nullptr && *gDataSlot != 0)
    LockHandles();
  else
    CreateHandlesWithDefaults();

  SetCappedMemoryAllowance();   // whatever happened to the handles
}

void PellimarDoStart() {
  LockHandles();
  if (*gResult != noErr) return;
  ForgetPreviewBuffer();
  (void)ReadRegistryParameters();   // nothing recorded: the handle's settings stay

  const ParameterRecord saved = *gParameters;
  if (RunMainDialog() == 1) {
    DoFilter();
    return;
  }
  RestoreAllButGamma(saved);
  *gResult = userCanceledErr;
}
