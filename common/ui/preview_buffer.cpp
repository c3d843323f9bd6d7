#include "preview_buffer.h"

#include <limits>

#include "plugin_globals.h"

namespace {

// The buffer's size, or 0 when the geometry gives none that one host buffer
// can hold (an empty preview, no planes, or more than an int32 of bytes).
int32 PreviewBufferBytes() {
  const PreviewState& s = *gPreviewState;
  // Checked products: a host's 32-bit rectangle can make the plain product
  // overflow even 64 bits.
  int64 plane = 0;
  int64 bytes = 0;
  if (__builtin_mul_overflow(int64(s.previewWidth), int64(s.previewHeight), &plane) ||
      __builtin_mul_overflow(plane, int64(gFilterRecord->planes), &bytes)) {
    return 0;
  }
  if (bytes <= 0 || bytes >= std::numeric_limits<int32>::max()) return 0;
  if (int64(s.previewPlaneBytes) * gFilterRecord->planes != bytes) return 0;
  return static_cast<int32>(bytes);
}

}  // namespace

void AllocatePreviewBuffer() {
  if (gPreviewState->previewBufferID != nullptr) ReleasePreviewBuffer();
  const BufferProcs* procs = gFilterRecord->bufferProcs;
  const int32 size = PreviewBufferBytes();
  BufferID id = nullptr;
  if (size == 0 || procs == nullptr || procs->allocateProc == nullptr ||
      procs->lockProc == nullptr || procs->allocateProc(size, &id) != noErr) {
    gPreviewState->previewBufferID = nullptr;
    gPreviewState->previewBuffer = nullptr;
    return;
  }
  gPreviewState->previewBufferID = id;
  gPreviewState->previewBuffer = reinterpret_cast<uint8*>(procs->lockProc(id, 1));
}

void ReleasePreviewBuffer() {
  PreviewState& s = *gPreviewState;
  if (s.previewBufferID != nullptr) {
    const BufferProcs* procs = gFilterRecord->bufferProcs;
    if (procs != nullptr && procs->unlockProc != nullptr) procs->unlockProc(s.previewBufferID);
    if (procs != nullptr && procs->freeProc != nullptr) procs->freeProc(s.previewBufferID);
  }
  s.previewBufferID = nullptr;
  s.previewBuffer = nullptr;
}
