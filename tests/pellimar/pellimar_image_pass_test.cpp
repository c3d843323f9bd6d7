// Pellimar's image pass: the variant by depth, the area from the output
// rectangle, the host's row stride, and inputs it must leave alone.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pellimar_defaults.h"
#include "pellimar_image_pass.h"
#include "plugin_globals.h"

namespace {

class PellimarImagePassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gFilterRecord = &record;
    gParameters = &settings;
    PellimarSetDefaultParameters();
    settings.luminosity = -1.0f;   // f = 1: full scale maps to one half
  }
  void TearDown() override {
    gFilterRecord = nullptr;
    gParameters = nullptr;
  }

  FilterRecord record{};
  ParameterRecord settings{};
};

// A rectangle of 3 x 2 pixels away from the origin.
const VRect kRect{10, 20, 12, 23};

template <class Sample>
void ExpectWholeAreaMapped(FilterRecord& record, int32 depth, Sample white, Sample half) {
  record.depth = depth;
  std::vector<Sample> image(18, white);
  EXPECT_EQ(PellimarProcessImage(image.data(), &kRect, int32(9 * sizeof(Sample))), noErr);
  EXPECT_EQ(image, std::vector<Sample>(18, half)) << "depth " << depth;
}

TEST_F(PellimarImagePassTest, EachDepthMapsTheWholeRectangle) {
  ExpectWholeAreaMapped<uint8>(record, 8, 255, 128);
  ExpectWholeAreaMapped<uint16>(record, 16, 32767, 16384);
  ExpectWholeAreaMapped<float>(record, 32, 1.0f, 0.5f);
}

TEST_F(PellimarImagePassTest, UnknownDepthsAndEmptyAreasLeaveTheImageAlone) {
  std::vector<uint8> image(72, 255);
  for (int32 depth : {1, 0, 24, 64, -8}) {
    record.depth = depth;
    EXPECT_EQ(PellimarProcessImage(image.data(), &kRect, 9), noErr) << depth;
  }
  record.depth = 8;
  const VRect empty[] = {{0, 0, 0, 0}, {5, 5, 5, 9}, {12, 23, 10, 20}, {0, 4, 3, 0}};
  for (const VRect& r : empty) EXPECT_EQ(PellimarProcessImage(image.data(), &r, 9), noErr);
  EXPECT_EQ(PellimarProcessImage(image.data(), nullptr, 9), noErr);
  EXPECT_EQ(image, std::vector<uint8>(72, 255));
}

TEST_F(PellimarImagePassTest, PaddedRowsAreMappedRowByRowAndPaddingIsKept) {
  // 8 bits: rows of 9 bytes plus 3 of padding.
  record.depth = 8;
  std::vector<uint8> image(24, 255);
  ASSERT_EQ(PellimarProcessImage(image.data(), &kRect, 12), noErr);
  for (size_t i = 0; i < image.size(); ++i)
    EXPECT_EQ(image[i], i % 12 < 9 ? 128 : 255) << "byte " << i;

  // 32 bits: rows of 36 bytes plus one float of padding.
  record.depth = 32;
  std::vector<float> floats(20, 1.0f);
  ASSERT_EQ(PellimarProcessImage(floats.data(), &kRect, 40), noErr);
  for (size_t i = 0; i < floats.size(); ++i)
    EXPECT_EQ(floats[i], i % 10 < 9 ? 0.5f : 1.0f) << "float " << i;
}

TEST_F(PellimarImagePassTest, StridesThatCannotHoldTheRowsAreRefusedUntouched) {
  struct Case {
    int32 depth, rowBytes;
  };
  const Case cases[] = {
      {8, 8}, {8, 0}, {8, -9},     // shorter than a packed row of 9 bytes
      {16, 17}, {32, 35},          // likewise for 18 and 36 bytes
      {16, 19}, {32, 38},          // longer, but rows would start inside a sample
  };
  for (const Case& c : cases) {
    record.depth = c.depth;
    std::vector<uint8> image(128, 0x3C);
    EXPECT_EQ(PellimarProcessImage(image.data(), &kRect, c.rowBytes), filterBadParameters)
        << c.depth << " / " << c.rowBytes;
    EXPECT_EQ(image, std::vector<uint8>(128, 0x3C)) << c.depth << " / " << c.rowBytes;
  }
  record.depth = 8;
  EXPECT_EQ(PellimarProcessImage(nullptr, &kRect, 9), filterBadParameters);
}

}  // namespace
