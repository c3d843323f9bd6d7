// The two host handles that keep the plug-in's records between calls: the
// parameters handle (ParameterRecord) and the handle in the data slot
// (PreviewState). The host owns both; the plug-in creates them where missing,
// locks them for one call and never disposes of them.
#include "frame.h"

namespace {

HandleProcs* HostHandleProcs() { return gFilterRecord->handleProcs; }

Handle PreviewStateHandle() { return reinterpret_cast<Handle>(*gDataSlot); }

// newProc through the host; a host without one cannot keep our records.
Handle NewHostHandle(int32 size) {
  HandleProcs* procs = HostHandleProcs();
  if (procs == nullptr || procs->newProc == nullptr) {
    *gResult = filterBadParameters;
    return nullptr;
  }
  Handle h = procs->newProc(size);
  if (h == nullptr) *gResult = memFullErr;
  return h;
}

// A handle the host reports smaller than the record it must hold (a handle
// of another plug-in, of an older layout, or none of the host's at all) is
// not locked: the record would be written past its end.
bool HoldsRecord(HandleProcs* procs, Handle h, size_t size) {
  return procs->getSizeProc == nullptr || procs->getSizeProc(h) >= int32(size);
}

}  // namespace

void CreateParameterHandle() {
  gFilterRecord->parameters = NewHostHandle(int32(sizeof(ParameterRecord)));
}

void CreatePreviewStateHandle() {
  Handle h = NewHostHandle(int32(sizeof(PreviewState)));
  if (h != nullptr) *gDataSlot = reinterpret_cast<intptr_t>(h);
}

void LockHandles() {
  Handle parameters = gFilterRecord->parameters;
  Handle previewState = PreviewStateHandle();
  if (parameters == nullptr || previewState == nullptr) {
    *gResult = filterBadParameters;
    return;
  }
  HandleProcs* procs = HostHandleProcs();
  if (procs == nullptr || procs->lockProc == nullptr) {
    *gResult = filterBadParameters;
    return;
  }
  if (!HoldsRecord(procs, parameters, sizeof(ParameterRecord)) ||
      !HoldsRecord(procs, previewState, sizeof(PreviewState))) {
    *gResult = filterBadParameters;
    return;
  }
  // Both locks are made even when the first fails; the tail of PluginMain
  // unlocks both handles either way.
  gParameters = reinterpret_cast<ParameterRecord*>(procs->lockProc(parameters, 1));
  gPreviewState = reinterpret_cast<PreviewState*>(procs->lockProc(previewState, 1));
  if (gParameters == nullptr || gPreviewState == nullptr) *gResult = memFullErr;
}

void UnlockHandles() {
  HandleProcs* procs = HostHandleProcs();
  if (procs == nullptr || procs->unlockProc == nullptr) return;
  if (Handle previewState = PreviewStateHandle()) procs->unlockProc(previewState);
  if (Handle parameters = gFilterRecord->parameters) procs->unlockProc(parameters);
}
