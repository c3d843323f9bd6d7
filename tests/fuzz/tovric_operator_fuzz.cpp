// Tovric's operator on whatever an image and a damaged settings record can
// hold: sizes from 0 to 2049 in each direction (at most kMaxPixels pixels),
// NaN, infinite, huge and negative settings, and samples of every bit
// pattern (NaN, infinities and denormals as floats, 32768 and above in
// 16 bits), sometimes with one C-heap request refused.
//
// Invariants, besides no crash, no sanitizer report and a bounded run time:
//   - ToneMap8/16/32 leave every gHistogram counter at 0; while they write
//     (gShowProcessed 1) every 16-bit sample is at most 32767 and every
//     float lies in 0..1 and is a number; otherwise the buffer equals what
//     the gamma stage alone makes of it.
//   - ProcessImage answers noErr, filterBadParameters or memFullErr; any
//     answer but noErr, a depth other than 8, 16 and 32, and an empty area
//     leave the host's buffer bit for bit as it was; the bytes between rows
//     are never written; the ranges above hold for what it writes.
//   - A refused allocation is reported (memFullErr) and the buffer is then
//     exactly as it was.
//   - Halving and expansion write inside their destination only, expansion
//     repeats the half-size pixels and leaves the row padding alone.
#include <cstring>
#include <vector>

#include "dialog_progress.h"
#include "fuzz_image_pass.h"
#include "fuzz_input.h"
#include "gamma_stage.h"
#include "half_size.h"
#include "image_pass.h"
#include "local_tone_map.h"
#include "plugin_globals.h"
#include "preview_switch.h"
#include "refusing_malloc.h"

namespace {

constexpr int32 kMaxPixels = 2048 * 2;

bool HistogramClear() {
  for (uint32 counter : gHistogram)
    if (counter != 0) return false;
  return true;
}

template <typename Sample>
bool InRange(Sample s) {
  if constexpr (sizeof(Sample) == 1) {
    (void)s;
    return true;
  } else if constexpr (sizeof(Sample) == 2) {
    return s <= 32767;
  } else {
    return s >= 0.0f && s <= 1.0f;   // false for NaN
  }
}

void ToneMapAny(int32 w, int32 h, uint8* p) { ToneMap8(w, h, p); }
void ToneMapAny(int32 w, int32 h, uint16* p) { ToneMap16(w, h, p); }
void ToneMapAny(int32 w, int32 h, float* p) { ToneMap32(w, h, p); }
void GammaAny(uint8* p, int32 w, int32 h, float g) { ApplyGamma8(p, w, h, g); }
void GammaAny(uint16* p, int32 w, int32 h, float g) { ApplyGamma16(p, w, h, g); }
void GammaAny(float* p, int32 w, int32 h, float g) { ApplyGamma32(p, w, h, g); }

// The preview's entry points on a packed buffer.
template <typename Sample>
void FuzzPreviewEntry(FuzzedDataProvider& in, int refuseAt) {
  int32 width, height;
  fuzz::Sides(in, kMaxPixels, &width, &height);
  const size_t pixels = width > 0 && height > 0 ? size_t(width) * size_t(height) : 0;
  std::vector<Sample> image = fuzz::Samples<Sample>(in, pixels * 3);
  const std::vector<Sample> before = image;
  const int32 show = gShowProcessed;

  fuzz::RefuseMallocCall(refuseAt);
  ToneMapAny(width, height, image.data());
  const bool refused = fuzz::MallocWasRefused();
  fuzz::RefuseMallocCall(0);

  FUZZ_CHECK(HistogramClear());
  if (refused) {
    FUZZ_CHECK(fuzz::SameBits(image, before));
  } else if (show == 1) {
    for (Sample s : image) FUZZ_CHECK(InRange(s));
  } else {
    std::vector<Sample> gammaOnly = before;
    GammaAny(gammaOnly.data(), width, height, gParameters->gamma);
    FUZZ_CHECK(fuzz::SameBits(image, gammaOnly));
  }
}

// The image pass on a host buffer (fuzz_image_pass.h); what it writes is
// in range.
void FuzzImagePass(FuzzedDataProvider& in, int refuseAt) {
  const auto inRange = [](int32 bps, const uint8* sample) {
    if (bps == 2) {
      uint16 s;
      std::memcpy(&s, sample, 2);
      FUZZ_CHECK(InRange(s));
    } else if (bps == 4) {
      float s;
      std::memcpy(&s, sample, 4);
      FUZZ_CHECK(InRange(s));
    }
  };
  fuzz::FuzzImagePass(in, refuseAt, kMaxPixels, ProcessImage, inRange);
}

// Halving and expansion with a padded full-size stride.
void FuzzHalfSize(FuzzedDataProvider& in) {
  int32 width, height;
  fuzz::Sides(in, kMaxPixels, &width, &height);
  if (width <= 0 || height <= 0) return;
  const size_t packed = size_t(width) * 3;
  const size_t stride = packed + in.ConsumeIntegralInRange<size_t>(0, 4);
  const int32 hw = width / 2, hh = height / 2;
  std::vector<uint16> source = fuzz::Samples<uint16>(in, size_t(height) * stride);
  std::vector<uint16> half(size_t(hw) * size_t(hh) * 3);
  HalveImageRows(width, height, source.data(), stride, half.data());
  if (hw <= 0 || hh <= 0) return;
  for (int32 i = 0; i < hh; ++i)
    for (int32 j = 0; j < hw; ++j)
      for (int k = 0; k < 3; ++k)
        FUZZ_CHECK(half[(size_t(i) * hw + j) * 3 + k] == source[size_t(2 * i) * stride + size_t(2 * j) * 3 + k]);
  std::vector<uint16> expanded = fuzz::Samples<uint16>(in, size_t(height) * stride);
  const std::vector<uint16> before = expanded;
  ExpandImageRows(width, height, expanded.data(), stride, half.data());
  for (int32 i = 0; i < height; ++i) {
    const int32 hi = i / 2 < hh - 1 ? i / 2 : hh - 1;
    for (int32 j = 0; j < width; ++j) {
      const int32 hj = j / 2 < hw - 1 ? j / 2 : hw - 1;
      for (int k = 0; k < 3; ++k)
        FUZZ_CHECK(expanded[size_t(i) * stride + size_t(j) * 3 + k] == half[(size_t(hi) * hw + hj) * 3 + k]);
    }
    for (size_t p = packed; p < stride; ++p)
      FUZZ_CHECK(expanded[size_t(i) * stride + p] == before[size_t(i) * stride + p]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  ClearReportedDialogProgress();
  ParameterRecord settings = fuzz::Settings(in);
  gParameters = &settings;
  static const int32 kShow[] = {1, 1, 0, 2, -1};
  gShowProcessed = in.PickValueInArray(kShow);
  const int refuseAt = in.ConsumeIntegralInRange(0, 7) == 0 ? in.ConsumeIntegralInRange(1, 12) : 0;
  switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0: FuzzPreviewEntry<uint8>(in, refuseAt); break;
    case 1: FuzzPreviewEntry<uint16>(in, refuseAt); break;
    case 2: FuzzPreviewEntry<float>(in, refuseAt); break;
    case 3: FuzzImagePass(in, refuseAt); break;
    default: FuzzHalfSize(in); break;
  }
  gFilterRecord = nullptr;
  gParameters = nullptr;
  return 0;
}
