#include "preview_process.h"

#include <emmintrin.h>

#include <cstdlib>
#include <cstring>
#include <limits>

#include "plugin_globals.h"
#include "preview_samples.h"
#include "preview_switch.h"

namespace {

constexpr int32 kColourPlanes = 3;

void ClearHistogram() { std::memset(gHistogram, 0, sizeof gHistogram); }

void Count(int32 index) {
  if (index >= 0 && index < 255) ++gHistogram[index];
}

// The rounding of PreviewByteRounded and LuminanceIndex32 (preview_samples):
// 255 at or above 255, the nearest integer above 0 (halves to even, the
// processor's rounding, as the library's nearbyint takes it), else 0, NaN
// included. One conversion instruction: the 32-bit build's nearbyint is a
// slow library call, made four times a pixel here.
inline int32 RoundedByte(double x) {
  if (x >= 255.0) return 255;
  if (x > 0.0) return _mm_cvtsd_si32(_mm_set_sd(x));
  return 0;
}

// LuminanceIndex32 and PreviewByteRounded with that rounding, the sums in
// the same order.
inline int32 FloatLuminanceIndex(float r, float g, float b) {
  return RoundedByte(255.0 * ((0.0721 * b + 0.2125 * r) + 0.7154 * g));
}

inline uint8 FloatPreviewByte(float v) { return static_cast<uint8>(RoundedByte(double(v) * 255.0)); }

// Scratch block for n pixels of `sampleBytes` per sample, or NULL.
void* AllocateScratch(int64 pixels, int64 sampleBytes) {
  const int64 bytes = pixels * kColourPlanes * sampleBytes;
  if (bytes <= 0 || uint64_t(bytes) > std::numeric_limits<size_t>::max()) return nullptr;
  return std::malloc(static_cast<size_t>(bytes));
}

void ProcessBytes(const PreviewOperators& ops, int64 n) {
  PreviewState& s = *gPreviewState;
  uint8* pixels = static_cast<uint8*>(AllocateScratch(n, 1));
  if (pixels == nullptr) return;
  for (int32 i = 0; i < kColourPlanes; ++i) {
    const uint8* plane = s.previewBuffer + intptr_t(i) * s.previewPlaneBytes;
    for (int64 j = 0; j < n; ++j) pixels[3 * j + i] = plane[j];
  }
  if (GetShowProcessed() == 1 && ops.toneMap8 != nullptr)
    ops.toneMap8(s.previewWidth, s.previewHeight, pixels);
  for (int64 j = 0; j < n; ++j)
    Count(LuminanceIndex8(pixels[3 * j], pixels[3 * j + 1], pixels[3 * j + 2]));
  for (int32 i = 0; i < kColourPlanes; ++i) {
    uint8* plane = s.previewBuffer + intptr_t(i) * s.previewPlaneBytes;
    for (int64 j = 0; j < n; ++j) plane[j] = pixels[3 * j + i];
  }
  std::free(pixels);
}

// The host's rows of interleaved floats. A host may pad them; the rows are
// read inRowBytes apart whenever that is at least a packed row.
void CopyFloatRows(const uint8* in, float* pixels) {
  const PreviewState& s = *gPreviewState;
  const intptr_t packed = intptr_t(s.previewWidth) * kColourPlanes * sizeof(float);
  const intptr_t stride = gFilterRecord->inRowBytes >= packed ? gFilterRecord->inRowBytes : packed;
  for (int32 y = 0; y < s.previewHeight; ++y)
    std::memcpy(reinterpret_cast<uint8*>(pixels) + y * packed, in + y * stride, packed);
}

void ProcessFloats(const PreviewOperators& ops, int64 n) {
  PreviewState& s = *gPreviewState;
  float* pixels = static_cast<float*>(AllocateScratch(n, sizeof(float)));
  if (pixels == nullptr) return;
  gFilterRecord->inLoPlane = 0;
  gFilterRecord->inHiPlane = kColourPlanes - 1;
  *gResult = gFilterRecord->advanceState != nullptr ? gFilterRecord->advanceState()
                                                    : OSErr(errPlugInHostInsufficient);
  if (*gResult == noErr && gFilterRecord->inData == nullptr) *gResult = filterBadParameters;
  if (*gResult != noErr) {
    std::free(pixels);
    return;
  }
  CopyFloatRows(static_cast<const uint8*>(gFilterRecord->inData), pixels);
  if (GetShowProcessed() == 1 && ops.toneMap32 != nullptr)
    ops.toneMap32(s.previewWidth, s.previewHeight, pixels);
  for (int64 j = 0; j < n; ++j)
    Count(FloatLuminanceIndex(pixels[3 * j], pixels[3 * j + 1], pixels[3 * j + 2]));
  for (int32 i = 0; i < kColourPlanes; ++i) {
    uint8* plane = s.previewBuffer + intptr_t(i) * s.previewPlaneBytes;
    for (int64 j = 0; j < n; ++j) plane[j] = FloatPreviewByte(pixels[3 * j + i]);
  }
  std::free(pixels);
}

}  // namespace

void ProcessPreviewWith(const PreviewOperators& operators) {
  ClearHistogram();
  if (gPreviewState->previewBuffer == nullptr) return;
  // The colour planes must all lie in the buffer (an RGB image has them).
  if (gFilterRecord->planes < kColourPlanes) return;
  const int64 n = int64(gPreviewState->previewWidth) * gPreviewState->previewHeight;
  if (gFilterRecord->depth < 32) {
    ProcessBytes(operators, n);
  } else if (gFilterRecord->depth == 32) {
    ProcessFloats(operators, n);
  }
}
