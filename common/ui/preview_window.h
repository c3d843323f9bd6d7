// The preview's window side: where it sits in the dialog, painting it and
// the histogram, and asking for repaints.
#pragma once

#include <windows.h>

// previewRect = the PreviewFrame control's rectangle in client coordinates.
void StorePreviewFrame(HWND dialog);

// A dialog item's window rectangle moved into the dialog's client
// coordinates (by the screen position of the client origin).
RECT DialogItemClientRect(HWND dialog, int item);

// Where the preview's pixels go: 2 pixels inside the frame's corner, the
// size of the input rectangle.
RECT PreviewDestination(HWND dialog);

// Outline, histogram and pixels (through the host's displayPixels) in one
// paint cycle.
void PaintPreview(HWND dialog);

// The histogram of gHistogram inside the box x0..x1, yTop..yBottom, in GDI
// lines: cleared white, then one black bar per column.
void DrawHistogram(HDC hdc, int32 x0, int32 yBottom, int32 x1, int32 yTop);

// The whole client area invalid, without erasing: the next paint draws the
// refreshed preview over the old one.
void InvalidatePreview(HWND dialog);

// Where the preview and its outline now stand is erased at the next paint;
// used before the preview changes size, so no stale pixels stay beside a
// smaller one.
void ErasePreview(HWND dialog);

// Grows the dialog (never shrinks it) so the preview and its outline lie
// inside the client area with a margin, instead of running past its edge.
void FitDialogToPreview(HWND dialog);
