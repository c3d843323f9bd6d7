// Reference copy for the equivalence tests: Pellimar's image pass as first written,
// in its straightforward form, kept unchanged (in namespace reference) so
// that the fast code can be compared with it bit for bit.
#include "reference_pellimar_image_pass.h"

#include <climits>

#include "reference_pellimar_tone_map.h"
#include "plugin_globals.h"

namespace reference {

namespace {

int BytesPerSample(int32 depth) {
  switch (depth) {
    case 8: return 1;
    case 16: return 2;
    case 32: return 4;
    default: return 0;
  }
}

bool MapRows(int32 depth, void* rows, int32 width, int32 height, size_t rowStride) {
  switch (depth) {
    case 8: return PellimarToneMapRows(static_cast<uint8*>(rows), width, height, rowStride);
    case 16: return PellimarToneMapRows(static_cast<uint16*>(rows), width, height, rowStride);
    case 32: return PellimarToneMapRows(static_cast<float*>(rows), width, height, rowStride);
    default: return true;
  }
}

}  // namespace

// The whole area at full size, in place. Hosts normally deliver packed rows
// (a stride of width x 3 samples); one that pads its rows gets them mapped
// at its stride, the padding untouched. A stride shorter than a packed row
// cannot hold the area, and one that is not a whole number of samples would
// misalign the rows: both are refused before anything is touched.
OSErr PellimarProcessImage(void* outData, const VRect* rect, int32 outRowBytes) {
  if (gFilterRecord == nullptr || rect == nullptr) return noErr;
  const int32 depth = gFilterRecord->depth;
  const int bytes = BytesPerSample(depth);
  if (bytes == 0) return noErr;

  const int64 width = int64(rect->right) - rect->left;
  const int64 height = int64(rect->bottom) - rect->top;
  if (width <= 0 || height <= 0) return noErr;
  if (width > INT32_MAX || height > INT32_MAX || outData == nullptr) return filterBadParameters;
  if (outRowBytes < width * 3 * bytes || outRowBytes % bytes != 0) return filterBadParameters;

  const size_t rowStride = size_t(outRowBytes / bytes);
  if (!MapRows(depth, outData, int32(width), int32(height), rowStride)) return memFullErr;
  return noErr;
}

}  // namespace reference
