/*
 * Recomputes a preview with its histogram, and a whole filtered image, from the host image and the
 * settings, for comparison with what the plug-in produced. The preview takes one sample per
 * divisor step, runs the tone map if the processed view is wanted, then counts luminance and
 * leaves display bytes. Both results reach the operator through the shared gParameters pointer,
 * which is set only for the duration of the call, so calls must not overlap.
 */
#include "pellimar_expected.h"

#include <cstring>

#include "fpu_state.h"
#include "pellimar_tone_map.h"
#include "plugin_globals.h"
#include "preview_geometry.h"
#include "preview_samples.h"

namespace {

// Runs `work` with the settings in gParameters, in the plug-in's FPU state.
template <class Work>
void WithSettings(const ParameterRecord& settings, Work work) {
  FpuStateGuard fpu;
  // The copy gives gParameters a writable record and must outlive the work; the pointer is cleared
  // before the copy goes away.
  ParameterRecord copy = settings;
  gParameters = &copy;
  work();
  gParameters = nullptr;
}

// The counters cover indices 0 to 254, so index 255, which pure white gives, is dropped and not
// written past the end.
void Count(std::vector<uint32>& histogram, int32 index) {
  if (index >= 0 && index < 255) ++histogram[index];
}

}  // namespace

PellimarExpected ComputePellimarPreview(const HostImage& image, int32 divisor,
                                        const ParameterRecord& settings, bool processed) {
  VRect r = image.filterRect();
  ScaleRect(&r, 1, int16(divisor));
  PellimarExpected out;
  ExpectedPreview& e = out.preview;
  e.width = r.right - r.left;
  e.height = r.bottom - r.top;
  const size_t samples = size_t(3) * e.width * e.height;
  std::vector<float> floats(samples);
  e.rgb.resize(samples);
  for (int32 y = 0; y < e.height; ++y)
    for (int32 x = 0; x < e.width; ++x)
      for (int32 p = 0; p < 3; ++p) {
        const double s = image.Sample((r.top + y) * divisor, (r.left + x) * divisor, p);
        const size_t i = 3 * (size_t(y) * e.width + x) + p;
        if (image.depth() == 32) {
          floats[i] = float(s);
        } else {
          e.rgb[i] = image.depth() == 16 ? PreviewByteFrom16(uint16(s)) : uint8(s);
        }
      }

  out.histogram.assign(255, 0);
  if (image.depth() == 32) {
    if (processed) WithSettings(settings, [&]() { PellimarToneMap32(e.width, e.height, floats.data()); });
    for (size_t j = 0; j < samples; j += 3) {
      // The index comes from the floats, before they are rounded to bytes for display.
      Count(out.histogram, LuminanceIndex32(floats[j], floats[j + 1], floats[j + 2]));
      for (int p = 0; p < 3; ++p) e.rgb[j + p] = PreviewByteRounded(floats[j + p]);
    }
  } else {
    if (processed) WithSettings(settings, [&]() { PellimarToneMap8(e.width, e.height, e.rgb.data()); });
    for (size_t j = 0; j < samples; j += 3)
      Count(out.histogram, LuminanceIndex8(e.rgb[j], e.rgb[j + 1], e.rgb[j + 2]));
  }
  return out;
}

std::vector<uint8> PellimarFiltered(const HostImage& image, const ParameterRecord& settings) {
  std::vector<uint8> pixels = image.pixels();
  WithSettings(settings, [&]() {
    switch (image.depth()) {
      case 8:
        PellimarToneMap8(image.width(), image.height(), pixels.data());
        break;
      case 16:
        PellimarToneMap16(image.width(), image.height(), reinterpret_cast<uint16*>(pixels.data()));
        break;
      default:
        PellimarToneMap32(image.width(), image.height(), reinterpret_cast<float*>(pixels.data()));
    }
  });
  return pixels;
}
