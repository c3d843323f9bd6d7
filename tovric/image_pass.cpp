#include "image_pass.h"

#include <cstdint>

#include "local_tone_map.h"
#include "plugin_globals.h"

namespace {

// Areas at least this large in both directions are processed at half size.
constexpr int64_t kHalfSizeThreshold = 2048;

template <typename Sample>
OSErr RunPass(void* outData, int32 width, int32 height, size_t rowStride) {
  Sample* image = static_cast<Sample*>(outData);
  if (width < kHalfSizeThreshold || height < kHalfSizeThreshold) {
    return ToneMapImage(image, width, height, rowStride) ? noErr : memFullErr;
  }
  return ToneMapImageAtHalfSize(image, width, height, rowStride) ? noErr : memFullErr;
}

}  // namespace

OSErr ProcessImage(void* outData, const VRect* rect, int32 outRowBytes) {
  if (!gFilterRecord || !rect) return filterBadParameters;
  int64_t sampleBytes = 0;
  switch (gFilterRecord->depth) {
    case 8: sampleBytes = 1; break;
    case 16: sampleBytes = 2; break;
    case 32: sampleBytes = 4; break;
    default: return noErr;  // not an RGB depth of ours: the image stays as it is
  }
  const int64_t width = static_cast<int64_t>(rect->right) - rect->left;
  const int64_t height = static_cast<int64_t>(rect->bottom) - rect->top;
  if (width <= 0 || height <= 0) return noErr;
  if (!outData || !gParameters || width > INT32_MAX || height > INT32_MAX) {
    return filterBadParameters;
  }
  // Rows are addressed through the host's stride, which must hold a packed
  // row and start every row on a sample; padding is never written.
  if (outRowBytes < width * 3 * sampleBytes || outRowBytes % sampleBytes != 0) {
    return filterBadParameters;
  }
  const size_t rowStride = static_cast<size_t>(outRowBytes / sampleBytes);
  const int32 w = static_cast<int32>(width);
  const int32 h = static_cast<int32>(height);
  switch (sampleBytes) {
    case 1: return RunPass<uint8>(outData, w, h, rowStride);
    case 2: return RunPass<uint16>(outData, w, h, rowStride);
    default: return RunPass<float>(outData, w, h, rowStride);
  }
}
