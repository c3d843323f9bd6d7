// The operators' building blocks against the reference copies: the gamma
// stage at every depth and gamma path, the 3x3 filters and the unused box
// blur on planes down to one cell, and the half-size path's copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "equivalence_fixture.h"
#include "gamma_stage.h"
#include "half_size.h"
#include "neighbourhood_filters.h"
#include "random_images.h"
#include "reference_gamma_stage.h"
#include "reference_half_size.h"
#include "reference_neighbourhood_filters.h"

namespace {

// Both copies get each value as it stands, so zero, a negative gamma and values past 10 must take
// the same path in each.
const float kGammas[] = {-3.0f, 0.0f, 0.01f, 0.45f, 1.0f, 1.7f, 2.2f, 10.0f, 12.0f};

TEST(GammaStageEquivalence, AgreesAtEveryDepthAndGamma) {
  // Both sides are odd: at three samples a pixel a row has 201 samples and the image 8241, one
  // more than a multiple of 8, so a loop over whole vectors leaves a tail to finish.
  const int32 w = 67, h = 41;
  for (const float gamma : kGammas) {
    SCOPED_TRACE(gamma);
    for (const ImageKind kind : {ImageKind::Noise, ImageKind::Scene}) {
      // The stage works in place, so the reference needs its own copy, taken before either call
      // changes the samples.
      std::vector<uint8> b = RandomImage8(w, h, kind, 1), rb = b;
      ApplyGamma8(b.data(), w, h, gamma);
      reference::ApplyGamma8(rb.data(), w, h, gamma);
      EXPECT_EQ(FirstDifference(b, rb), "");
      std::vector<uint16> s = RandomImage16(w, h, kind, 2), rs = s;
      ApplyGamma16(s.data(), w, h, gamma);
      reference::ApplyGamma16(rs.data(), w, h, gamma);
      EXPECT_EQ(FirstDifference(s, rs), "");
    }
    // Only float images can hold infinities and NaNs. FirstDifference accepts two NaNs with
    // different bits as equal, but still tells 0 from -0.
    for (const ImageKind kind : {ImageKind::Noise, ImageKind::Extremes, ImageKind::NonFinite}) {
      std::vector<float> f = RandomImage32(w, h, kind, 3), rf = f;
      ApplyGamma32(f.data(), w, h, gamma);
      reference::ApplyGamma32(rf.data(), w, h, gamma);
      EXPECT_EQ(FirstDifference(f, rf), "");
    }
  }
}

struct Size {
  int32 width, height;
};

// The thin planes have cells with no neighbour on one axis, or on either for 1x1. A width of 129
// is one past a multiple of 128.
const Size kPlanes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {3, 3}, {5, 4}, {50, 31}, {129, 66}};

TEST(NeighbourhoodFilterEquivalence, AgreeOnEveryPlane) {
  using Filter = void (*)(int32, int32, float*);
  const struct {
    const char* name;
    Filter fast, slow;
  } filters[] = {{"edge", EdgeFilter, reference::EdgeFilter},
                 {"max", MaxFilter3x3, reference::MaxFilter3x3},
                 {"min", MinFilter3x3, reference::MinFilter3x3}};
  // Goes up with each plane and each filter, so the 24 runs use seeds 10 to 33 and no two share
  // one.
  uint32_t seed = 10;
  for (const auto& filter : filters) {
    for (const Size s : kPlanes) {
      SCOPED_TRACE(testing::Message() << filter.name << " " << s.width << "x" << s.height);
      std::vector<float> fast = RandomPlane(s.width, s.height, seed++);
      // Values either side of the filters' starting points (0 and 1).
      for (size_t i = 0; i < fast.size(); i += 7) fast[i] = i % 2 ? -0.25f : 1.5f;
      // Copied only once the outliers are in, so both filters start from the same plane. The step
      // of 7 alternates even and odd indices: cells 0, 7, 14 and 21 get 1.5, -0.25, 1.5 and -0.25.
      // Planes of fewer than eight cells get only the 1.5.
      std::vector<float> slow = fast;
      filter.fast(s.width, s.height, fast.data());
      filter.slow(s.width, s.height, slow.data());
      EXPECT_EQ(FirstDifference(fast, slow), "");
    }
  }
}

TEST(NeighbourhoodFilterEquivalence, BoxBlurSquaredAgrees) {
  for (const Size s : kPlanes) {
    // Radius 7 reaches past the plane from every cell of the 5x4 and smaller square ones, while -1
    // and 0 check that both copies agree where there is no neighbourhood to average.
    for (const int32 radius : {-1, 0, 2, 7}) {
      SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " radius " << radius);
      std::vector<float> fast = RandomPlane(s.width, s.height, 20), slow = fast;
      BoxBlurSquared(s.width, s.height, radius, fast.data());
      reference::BoxBlurSquared(s.width, s.height, radius, slow.data());
      EXPECT_EQ(FirstDifference(fast, slow), "");
    }
  }
}

TEST(HalfSizeEquivalence, HalvingAndExpansionAgree) {
  for (const Size s : {Size{2, 2}, Size{3, 3}, Size{7, 4}, Size{64, 33}, Size{129, 130}, Size{517, 5}}) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
    // Integer division drops the odd column or row: 7x4 halves to 3x2 and 517x5 to 258x2. Sides
    // must be at least 2, or the half image would be empty.
    const int32 hw = s.width / 2, hh = s.height / 2;
    const std::vector<float> image = RandomImage32(s.width, s.height, ImageKind::Extremes, 30);
    std::vector<float> half(static_cast<size_t>(hw) * hh * 3), refHalf = half;
    HalveImage32(s.width, s.height, image.data(), half.data());
    reference::HalveImage32(s.width, s.height, image.data(), refHalf.data());
    EXPECT_EQ(FirstDifference(half, refHalf), "");
    // Both targets start as zeros, so a pixel that only one copy writes, such as in the odd last
    // column, shows up unless its value is zero.
    std::vector<float> full(image.size(), 0.0f), refFull = full;
    // Both expansions read the same half image, so a difference in the halving is not reported
    // again here. The target comes before the source, the reverse of the halving calls.
    ExpandImage32(s.width, s.height, full.data(), half.data());
    reference::ExpandImage32(s.width, s.height, refFull.data(), half.data());
    EXPECT_EQ(FirstDifference(full, refFull), "");

    const std::vector<uint8> bytes = RandomImage8(s.width, s.height, ImageKind::Noise, 31);
    std::vector<uint8> half8(static_cast<size_t>(hw) * hh * 3), refHalf8 = half8;
    HalveImage8(s.width, s.height, bytes.data(), half8.data());
    reference::HalveImage8(s.width, s.height, bytes.data(), refHalf8.data());
    EXPECT_EQ(FirstDifference(half8, refHalf8), "");
    std::vector<uint16> words = RandomImage16(s.width, s.height, ImageKind::Noise, 32);
    std::vector<uint16> half16(static_cast<size_t>(hw) * hh * 3);
    // This half image is only input for the two 16-bit expansions below; the comparison is of
    // their results.
    HalveImage16(s.width, s.height, words.data(), half16.data());
    std::vector<uint16> full16(words.size(), 0), refFull16 = full16;
    ExpandImage16(s.width, s.height, full16.data(), half16.data());
    reference::ExpandImage16(s.width, s.height, refFull16.data(), half16.data());
    EXPECT_EQ(FirstDifference(full16, refFull16), "");
  }
}

// The expansion into host rows that are padded and start anywhere: every
// pixel as in the packed reference, the padding and the bytes around the
// image untouched.
TEST(HalfSizeEquivalence, ExpansionKeepsToPaddedUnalignedRows) {
  for (const Size s : {Size{3, 3}, Size{517, 7}, Size{600, 4}}) {
    for (const size_t offset : {size_t(0), size_t(1), size_t(7)}) {
      SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " offset " << offset);
      const int32 hw = s.width / 2, hh = s.height / 2;
      const std::vector<uint8> half = RandomImage8(hw, hh, ImageKind::Noise, 33);
      std::vector<uint8> packed(static_cast<size_t>(s.width) * s.height * 3, 0);
      reference::ExpandImage8(s.width, s.height, packed.data(), half.data());
      // Five bytes of padding a row: width 3 gives a stride of 14, so successive rows also start
      // at different alignments.
      const size_t stride = static_cast<size_t>(s.width) * 3 + 5;
      // The fill marks every byte outside the pixels: `offset` bytes before the first row, the
      // padding between rows, and 21 bytes after the last pixel (5 of padding and 16 of guard).
      std::vector<uint8> host(offset + stride * s.height + 16, 0xA5);
      ExpandImageRows<uint8>(s.width, s.height, host.data() + offset, stride, half.data());
      std::vector<uint8> expected(host.size(), 0xA5);
      for (int32 r = 0; r < s.height; ++r) {
        // Only pixels replace the fill, so one comparison checks both the values and the untouched
        // bytes. For 3x3 at offset 7, row 1 takes packed bytes 9 to 17 to positions 21 to 29.
        std::copy_n(packed.begin() + static_cast<ptrdiff_t>(r) * s.width * 3, s.width * 3,
                    expected.begin() + static_cast<ptrdiff_t>(offset + r * stride));
      }
      EXPECT_EQ(FirstDifference(host, expected), "");
    }
  }
}

}  // namespace
