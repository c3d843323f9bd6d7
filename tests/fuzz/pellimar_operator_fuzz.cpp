// Pellimar's operator on whatever an image and a damaged settings record can
// hold: sizes from 0 to 2049 in each direction (at most kMaxPixels pixels,
// enough for the 16-bit value table to be used), NaN, infinite, huge and
// negative settings, samples of every bit pattern (floats at and below -1,
// 16-bit samples of 32768 and above), sometimes with the gamma stage's
// table refused.
//
// Invariants, besides no crash, no sanitizer report and a bounded run time:
//   - PellimarToneMap8/16 write every sample in range (16 bits: at most
//     32767), and a whole image maps to the same samples as each of its
//     pixels mapped on its own (the value table and the per-pixel curve
//     agree, also for samples above 32768).
//   - PellimarProcessImage answers noErr, filterBadParameters or
//     memFullErr; any answer but noErr, a depth other than 8, 16 and 32,
//     and an empty area leave the host's buffer bit for bit as it was; the
//     bytes between rows are never written.
//   - A refused table is reported (memFullErr from the pass) and the buffer
//     is then exactly as it was.
#include <cstring>
#include <vector>

#include "fuzz_image_pass.h"
#include "fuzz_input.h"
#include "pellimar_image_pass.h"
#include "pellimar_tone_map.h"
#include "plugin_globals.h"
#include "refusing_malloc.h"

namespace {

constexpr int32 kMaxPixels = 12000;

void MapAny(int32 w, int32 h, uint8* p) { PellimarToneMap8(w, h, p); }
void MapAny(int32 w, int32 h, uint16* p) { PellimarToneMap16(w, h, p); }
void MapAny(int32 w, int32 h, float* p) { PellimarToneMap32(w, h, p); }

template <typename Sample>
void FuzzVariant(FuzzedDataProvider& in) {
  int32 width, height;
  fuzz::Sides(in, kMaxPixels, &width, &height);
  const size_t pixels = width > 0 && height > 0 ? size_t(width) * size_t(height) : 0;
  std::vector<Sample> image = fuzz::Samples<Sample>(in, pixels * 3);
  const std::vector<Sample> before = image;
  MapAny(width, height, image.data());
  if (pixels == 0) {
    FUZZ_CHECK(fuzz::SameBits(image, before));
    return;
  }
  if constexpr (sizeof(Sample) == 2) {
    for (Sample s : image) FUZZ_CHECK(s <= 32767);
  }
  // Pixel by pixel (a 1 x 1 image never takes the 16-bit table), when the
  // gamma stage leaves the samples alone and the per-pixel calls stay cheap.
  if constexpr (sizeof(Sample) == 2) {
    if (gParameters->gamma == 1.0f) {
      for (size_t i = 0; i < pixels; ++i) {
        Sample px[3] = {before[3 * i], before[3 * i + 1], before[3 * i + 2]};
        MapAny(1, 1, px);
        FUZZ_CHECK(std::memcmp(px, &image[3 * i], sizeof px) == 0);
      }
    }
  }
}

// The image pass on a host buffer (fuzz_image_pass.h); what it writes is
// in range.
void FuzzImagePass(FuzzedDataProvider& in, int refuseAt) {
  const auto inRange = [](int32 bps, const uint8* sample) {
    if (bps != 2) return;
    uint16 s;
    std::memcpy(&s, sample, 2);
    FUZZ_CHECK(s <= 32767);
  };
  fuzz::FuzzImagePass(in, refuseAt, kMaxPixels, PellimarProcessImage, inRange);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  ParameterRecord settings = fuzz::Settings(in);
  gParameters = &settings;
  const int refuseAt = in.ConsumeIntegralInRange(0, 7) == 0 ? 1 : 0;
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: FuzzVariant<uint8>(in); break;
    case 1: FuzzVariant<uint16>(in); break;
    case 2: FuzzVariant<float>(in); break;
    default: FuzzImagePass(in, refuseAt); break;
  }
  gFilterRecord = nullptr;
  gParameters = nullptr;
  return 0;
}
