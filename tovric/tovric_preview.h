// Tovric's preview: its operator in the preview computation, and the
// refresh that its settings dialog runs.
#pragma once

#include <windows.h>

// ProcessPreviewWith with ToneMap8 and ToneMap32.
void ProcessPreview();

// Nothing while the result word holds an error; otherwise load, process,
// record the dialog for the operator's progress reports and repaint.
void RefreshPreview(HWND dialog);
