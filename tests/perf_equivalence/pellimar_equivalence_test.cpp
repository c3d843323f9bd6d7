// Pellimar's fast curve against the reference copy, bit for bit: every
// depth, the per-channel and the full per-pixel paths, samples beyond the
// nominal ranges, padded host rows and the image pass's result codes.
#include <gtest/gtest.h>

#include <vector>

#include "equivalence_fixture.h"
#include "pellimar_defaults.h"
#include "pellimar_image_pass.h"
#include "pellimar_tone_map.h"
#include "random_images.h"
#include "reference_pellimar_image_pass.h"
#include "reference_pellimar_tone_map.h"

namespace {

ParameterRecord PellimarDefaults() {
  ParameterRecord p{};
  WritePellimarDefaults(p);
  return p;
}

// Pellimar's defaults (each channel by itself), Tovric's defaults and the
// settings table (the full per-pixel path), brightness factors at and
// below zero, and the gamma stage with each channel by itself.
std::vector<NamedSettings> PellimarCases() {
  std::vector<NamedSettings> cases = SettingsCases();
  cases.push_back({"pellimar defaults", PellimarDefaults()});
  NamedSettings dark{"luminosity -3.5, saturation 1", PellimarDefaults()};
  dark.record.luminosity = -3.5f;
  cases.push_back(dark);
  NamedSettings adjusted{"saturation 1 with adjustments", PellimarDefaults()};
  adjusted.record.contrast = 0.4f;
  adjusted.record.highlights = -0.3f;
  adjusted.record.shadows = 0.6f;
  adjusted.record.midtones = 0.05f;
  adjusted.record.gamma = 1.9f;
  cases.push_back(adjusted);
  // Each channel by itself with a gamma that darkens: its table entries
  // come from values below their own.
  NamedSettings darkened{"saturation 1, gamma 0.45", PellimarDefaults()};
  darkened.record.gamma = 0.45f;
  cases.push_back(darkened);
  return cases;
}

class PellimarEquivalence : public EquivalenceTest {
 protected:
  template <typename Sample, typename Fast, typename Slow>
  void ExpectAgree(std::vector<Sample> image, int32 w, int32 h, Fast fast, Slow slow) {
    std::vector<Sample> reference = image;
    fast(w, h, image.data());
    slow(w, h, reference.data());
    EXPECT_EQ(FirstDifference(image, reference), "");
  }
};

TEST_F(PellimarEquivalence, CurveAgreesAtEveryDepthAndSetting) {
  const struct {
    int32 w, h;
  } sizes[] = {{1, 1}, {5, 3}, {97, 61}, {200, 120}};
  for (const NamedSettings& s : PellimarCases()) {
    Use(s.record);
    for (const auto& size : sizes) {
      SCOPED_TRACE(testing::Message() << s.name << " " << size.w << "x" << size.h);
      for (const ImageKind kind : {ImageKind::Noise, ImageKind::Scene}) {
        ExpectAgree(RandomImage8(size.w, size.h, kind, 1), size.w, size.h, PellimarToneMap8,
                    reference::PellimarToneMap8);
        ExpectAgree(RandomImage16(size.w, size.h, kind, 2), size.w, size.h, PellimarToneMap16,
                    reference::PellimarToneMap16);
      }
      for (const ImageKind kind :
           {ImageKind::Noise, ImageKind::Scene, ImageKind::Extremes, ImageKind::NonFinite}) {
        ExpectAgree(RandomImage32(size.w, size.h, kind, 3), size.w, size.h, PellimarToneMap32,
                    reference::PellimarToneMap32);
      }
    }
  }
}

TEST_F(PellimarEquivalence, ImagePassAgreesOnPaddedRowsAndEveryDepth) {
  const int32 w = 83, h = 29;
  const VRect rect = {2, 3, 2 + h, 3 + w};
  const auto run = [&](auto sample, int16 depth, size_t stride, int32 rowBytes) {
    using Sample = decltype(sample);
    record_.depth = depth;
    std::vector<Sample> packed(static_cast<size_t>(w) * h * 3);
    if constexpr (sizeof(Sample) == 1) packed = RandomImage8(w, h, ImageKind::Scene, 4);
    if constexpr (sizeof(Sample) == 2) packed = RandomImage16(w, h, ImageKind::Noise, 5);
    if constexpr (sizeof(Sample) == 4) packed = RandomImage32(w, h, ImageKind::Extremes, 6);
    std::vector<Sample> fast = Padded(packed, w, h, stride, Sample(99)), slow = fast;
    EXPECT_EQ(PellimarProcessImage(fast.data(), &rect, rowBytes),
              reference::PellimarProcessImage(slow.data(), &rect, rowBytes));
    EXPECT_EQ(FirstDifference(fast, slow), "");
  };
  for (const NamedSettings& s : {PellimarCases().front(), PellimarCases().back()}) {
    Use(s.record);
    SCOPED_TRACE(s.name);
    run(uint8(), 8, w * 3 + 4, w * 3 + 4);
    run(uint16(), 16, w * 3 + 1, (w * 3 + 1) * 2);
    run(float(), 32, w * 3 + 2, (w * 3 + 2) * 4);
    run(float(), 32, w * 3, w * 3 * 4 + 2);  // not a whole number of samples
    run(uint8(), 8, w * 3, w * 3 - 1);       // shorter than a row
    run(uint8(), 1, w * 3, w * 3);           // not a depth of ours
  }
}

}  // namespace
