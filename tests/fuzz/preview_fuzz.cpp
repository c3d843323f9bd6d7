// The preview's arithmetic and its exchange with the host: divisors from any
// float, rectangles near and beyond the 16-bit limits, frames of any size,
// 16- and 32-bit coordinates, any plane count and depth, and a host that
// delivers exactly the requested areas (or fails, or refuses the buffer).
//
// Invariants, besides no crash and no sanitizer report:
//   - PreviewDivisor lies in 1..32767 for every float, NaN included.
//   - ScaleRect leaves the rectangle alone for den 0 and otherwise stores
//     each coordinate's exact quotient (held to the int32 range).
//   - FitPreview keeps at least one pixel in each direction of an area of at
//     least one pixel at non-negative coordinates, and, for a document
//     within 16-bit coordinates and a frame of at least one pixel inside
//     its border, never comes out wider or taller than the frame.
//   - SetupPreviewRequest leaves previewWidth, previewHeight and
//     previewPlaneBytes non-negative, the plane size their product where an
//     int32 holds it, the input and mask rectangles equal to the preview
//     rectangle, and sampling rates of the divisor in 16.16.
//   - AllocatePreviewBuffer asks for planes x previewPlaneBytes bytes or
//     nothing, holds one buffer at most, and ReleasePreviewBuffer gives it
//     back; with a refused buffer nothing is held.
//   - Loading and processing read only inside the host's blocks and count
//     at most one histogram entry per preview pixel.
#include <cstring>

#include "dialog_progress.h"
#include "fake_host.h"
#include "frame.h"
#include "fuzz_delivery.h"
#include "fuzz_input.h"
#include "local_tone_map.h"
#include "preview_buffer.h"
#include "preview_geometry.h"
#include "preview_pixels.h"
#include "preview_process.h"
#include "preview_switch.h"

namespace {

constexpr size_t kMaxHostBytes = 128 * 1024;

bool Equal(const VRect& a, const VRect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

int64 Width(const VRect& r) { return int64(r.right) - r.left; }
int64 Height(const VRect& r) { return int64(r.bottom) - r.top; }

int32 Held(int64 v) {
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32(v);
}

void FuzzArithmetic(FuzzedDataProvider& in) {
  float scale;
  const uint32 bits = in.ConsumeIntegral<uint32>();
  std::memcpy(&scale, &bits, sizeof scale);
  const int16 d = PreviewDivisor(in.ConsumeBool() ? scale : fuzz::SpecialFloat(in));
  FUZZ_CHECK(d >= 1 && d <= 32767);

  VRect r = fuzz::Rectangle(in);
  const VRect before = r;
  const int16 num = in.ConsumeIntegral<int16>();
  const int16 den = in.ConsumeBool() ? 0 : in.ConsumeIntegral<int16>();
  ScaleRect(&r, num, den);
  if (den == 0) {
    FUZZ_CHECK(Equal(r, before));
  } else {
    FUZZ_CHECK(r.top == Held(int64(before.top) * num / den));
    FUZZ_CHECK(r.right == Held(int64(before.right) * num / den));
  }

  const VRect frame = fuzz::Rectangle(in);
  const VRect filter = fuzz::Rectangle(in);
  const PreviewFit fit = FitPreview(frame, filter);
  const int64 W = Width(filter), H = Height(filter);
  if (W >= 1 && H >= 1 && filter.left >= 0 && filter.top >= 0) {
    FUZZ_CHECK(Width(fit.rect) >= 1 && Height(fit.rect) >= 1);
    FUZZ_CHECK(Width(fit.rect) <= W && Height(fit.rect) <= H);
    // The fit proper: an area at least as large as the frame, not so
    // narrow that one direction would vanish at the other's divisor.
    const int64 fw = Width(frame) - 4, fh = Height(frame) - 4;
    const bool small = filter.right <= 32767 && filter.bottom <= 32767 && frame.left >= -32768 &&
                       frame.top >= -32768 && frame.right <= 32767 && frame.bottom <= 32767;
    if (small && fw >= 1 && fh >= 1 && W >= fw && H >= fh && H >= W / fw + 1 && W >= H / fh + 1) {
      FUZZ_CHECK(Width(fit.rect) <= fw);
      FUZZ_CHECK(Height(fit.rect) <= fh);
    }
  }
}

void FuzzRequest(FuzzedDataProvider& in) {
  FakeHost host;
  host.SetBigDocument(in.ConsumeBool());
  host.SetFilterRect(fuzz::HostRectangle(in));
  static const int16 kPlanes[] = {3, 3, 4, 0, 1, 2, 5, -1, 16};
  host.record.planes = in.PickValueInArray(kPlanes);
  static const int32 kDepths[] = {8, 16, 32, 8, 16, 32, 1, 0, 64};
  host.record.depth = in.PickValueInArray(kDepths);
  int32 asked = -1;
  host.refuseAllocate = [&in, &asked](int32 size) {
    asked = size;
    return size > int32(kMaxHostBytes) || in.ConsumeIntegral<uint8>() >= 230;
  };
  fuzz::Delivery delivery(host, in, kMaxHostBytes);
  host.InstallGlobals();
  if (gFilterRecord->bigDocumentData != nullptr && in.ConsumeBool())
    gFilterRecord->bigDocumentData->PluginUsing32BitCoordinates = 0;

  PreviewState state{};
  gPreviewState = &state;
  int16 result = noErr;
  gResult = &result;
  ParameterRecord settings = fuzz::Settings(in);
  gParameters = &settings;
  gShowProcessed = in.ConsumeBool() ? 1 : 0;

  for (int round = in.ConsumeIntegralInRange(1, 3); round > 0; --round) {
    state.previewRect = fuzz::Rectangle(in);
    if (in.ConsumeBool()) {
      FitPreviewScale();
    } else {
      state.previewScale = in.ConsumeBool() ? float(in.ConsumeIntegralInRange(1, 5))
                                            : fuzz::SpecialFloat(in);
    }
    SetupPreviewRequest();
    FUZZ_CHECK(state.previewWidth >= 0 && state.previewHeight >= 0 && state.previewPlaneBytes >= 0);
    const int64 product = int64(state.previewWidth) * state.previewHeight;
    if (product <= INT32_MAX) FUZZ_CHECK(state.previewPlaneBytes == product);
    FUZZ_CHECK(Equal(GetInRect(), state.previewRect));
    FUZZ_CHECK(Equal(GetMaskRect(), state.previewRect));
    FUZZ_CHECK(host.record.inputRate == Fixed(PreviewDivisor(state.previewScale)) << 16);
    FUZZ_CHECK(host.record.maskRate == host.record.inputRate);

    asked = -1;
    AllocatePreviewBuffer();
    FUZZ_CHECK(host.LiveBuffers() <= 1);
    if (asked >= 0) FUZZ_CHECK(int64(asked) == int64(host.record.planes) * state.previewPlaneBytes);
    if (state.previewBufferID == nullptr) FUZZ_CHECK(host.LiveBuffers() == 0);

    result = noErr;
    LoadPreviewPixels();
    static const PreviewOperators kTovric = {ToneMap8, ToneMap32};
    ProcessPreviewWith(kTovric);
    uint64_t counted = 0;
    for (uint32 c : gHistogram) counted += c;
    FUZZ_CHECK(counted <= uint64_t(state.previewWidth) * uint64_t(state.previewHeight));
  }
  ReleasePreviewBuffer();
  FUZZ_CHECK(host.LiveBuffers() == 0);
  FUZZ_CHECK(state.previewBufferID == nullptr && state.previewBuffer == nullptr);
  FUZZ_CHECK(host.strayBufferCalls == 0);
  gPreviewState = nullptr;
  gParameters = nullptr;
  gFilterRecord = nullptr;
  gResult = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  ClearReportedDialogProgress();
  if (in.ConsumeBool())
    FuzzArithmetic(in);
  else
    FuzzRequest(in);
  return 0;
}
