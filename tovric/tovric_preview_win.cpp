#include "tovric_preview.h"

#include "dialog_progress.h"
#include "local_tone_map.h"
#include "plugin_globals.h"
#include "preview_pixels.h"
#include "preview_process.h"
#include "preview_window.h"

void ProcessPreview() {
  static const PreviewOperators kTovric = {ToneMap8, ToneMap32};
  ProcessPreviewWith(kTovric);
}

void RefreshPreview(HWND dialog) {
  if (*gResult != noErr) return;
  LoadPreviewPixels();
  // Also after a failed load: for 32-bit images the computation's own
  // request decides the result word.
  ProcessPreview();
  // Recorded after the computation, so the first computation of an opening
  // reports to no open window and the bar still shows 0.
  gProgressDialog = dialog;
  InvalidatePreview(dialog);
}
