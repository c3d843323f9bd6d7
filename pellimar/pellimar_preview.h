// Pellimar's preview: its operator in the preview computation, and the
// refresh that its settings dialog runs.
#pragma once

// The shared preview computation with PellimarToneMap8 (8- and 16-bit
// images, whose preview is 8-bit) and PellimarToneMap32 (32-bit images):
// the operator runs only while the processed image is shown, and the
// histogram counts what the preview then shows.
void PellimarProcessPreview();

#if defined(_WIN32)
#include <windows.h>

// Nothing while the result word holds an error; otherwise load, process and
// repaint. Pellimar has no progress bar, so no dialog is recorded for one.
void PellimarRefreshPreview(HWND dialog);
#endif
