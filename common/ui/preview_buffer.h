// The one 8-bit planar preview buffer, held from the host's buffer
// callbacks: planes x previewPlaneBytes bytes, plane p at
// previewBuffer + p x previewPlaneBytes.
#pragma once

// Releases the buffer still held, then obtains and locks one for the
// current geometry. A refusal is not reported: the dialog then works on
// without preview pixels (previewBufferID 0, previewBuffer NULL).
void AllocatePreviewBuffer();
void ReleasePreviewBuffer();
