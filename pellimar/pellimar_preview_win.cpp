#include "pellimar_preview.h"

#include "plugin_globals.h"
#include "preview_pixels.h"
#include "preview_window.h"

void PellimarRefreshPreview(HWND dialog) {
  if (*gResult != noErr) return;
  LoadPreviewPixels();
  // Also after a failed load: for 32-bit images the computation's own
  // request decides the result word.
  PellimarProcessPreview();
  InvalidatePreview(dialog);
}
