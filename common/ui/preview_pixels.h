// Fetching the preview area from the host into the 8-bit planar preview
// buffer, one request per plane.
#pragma once

// Plane by plane: one advanceState each (its result goes to the result
// word; a failure stops the load), every sample converted to a byte by the
// image's depth. Nothing happens without a preview buffer.
void LoadPreviewPixels();
