/*
 * Fills the preview buffer one plane at a time: the host delivers a plane, and CopyPlane converts
 * its samples to packed bytes.
 */
#include "preview_pixels.h"

#include <cstring>

#include "plugin_globals.h"
#include "preview_samples.h"

namespace {

uint8 SampleByte(const uint8* row, int32 column, int32 depth) {
  if (depth == 16) {
    uint16 v;
    // Copied bytewise because the row pointer need not be aligned for the sample type.
    std::memcpy(&v, row + 2 * column, sizeof v);
    return PreviewByteFrom16(v);
  }
  if (depth == 32) {
    float v;
    std::memcpy(&v, row + 4 * column, sizeof v);
    return PreviewByteFrom32(v);
  }
  // Every depth other than 16 and 32 is read as one byte per sample.
  return row[column];
}

// One plane from the host's input buffer, rows inRowBytes apart.
void CopyPlane(const uint8* in, uint8* plane) {
  const PreviewState& s = *gPreviewState;
  const int32 depth = gFilterRecord->depth;
  // Input rows may be padded but the output is not, so plane simply runs on from row to row.
  for (int32 y = 0; y < s.previewHeight; ++y) {
    const uint8* row = in + intptr_t(y) * gFilterRecord->inRowBytes;
    for (int32 x = 0; x < s.previewWidth; ++x) *plane++ = SampleByte(row, x, depth);
  }
}

}  // namespace

void LoadPreviewPixels() {
  uint8* buffer = gPreviewState->previewBuffer;
  if (buffer == nullptr) return;
  if (gFilterRecord->advanceState == nullptr) {
    *gResult = errPlugInHostInsufficient;
    return;
  }
  for (int16 p = 0; p < gFilterRecord->planes; ++p) {
    // Equal low and high planes request a single plane, which is why SampleByte can step by one
    // sample per column.
    gFilterRecord->inLoPlane = p;
    gFilterRecord->inHiPlane = p;
    *gResult = gFilterRecord->advanceState();
    // Planes copied before a failure stay in the buffer.
    if (*gResult != noErr) return;
    const uint8* in = static_cast<const uint8*>(gFilterRecord->inData);
    if (in == nullptr) {
      *gResult = filterBadParameters;
      return;
    }
    CopyPlane(in, buffer + intptr_t(p) * gPreviewState->previewPlaneBytes);
  }
}
