/*
 * Plugs the 8-bit and float operators into the shared preview computation.
 */
#include "pellimar_preview.h"

#include "pellimar_tone_map.h"
#include "preview_process.h"

void PellimarProcessPreview() {
  static const PreviewOperators kPellimar = {PellimarToneMap8, PellimarToneMap32};
  ProcessPreviewWith(kPellimar);
}
