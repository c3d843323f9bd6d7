// Tovric's image pass: depth dispatch, the half-size path and its
// geometry, row strides, bad arguments, the preview switch, and a
// photograph-sized scene.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "half_size.h"
#include "image_pass.h"
#include "local_tone_map.h"
#include "operator_fixture.h"
#include "plugin_globals.h"
#include "preview_switch.h"

namespace {

class ImagePassTest : public OperatorTest {
 protected:
  template <typename Sample>
  OSErr Pass(std::vector<Sample>& image, int32 width, int32 height, int32 rowBytes = 0) {
    record_.depth = 8 * static_cast<int32>(sizeof(Sample));
    const VRect rect = {10, 20, 10 + height, 20 + width};  // top, left, bottom, right
    if (rowBytes == 0) rowBytes = width * 3 * static_cast<int32>(sizeof(Sample));
    return ProcessImage(image.data(), &rect, rowBytes);
  }
};

template <typename Sample>
const Sample* Pixel(const std::vector<Sample>& v, int32 width, int32 r, int32 c) {
  return &v[(static_cast<size_t>(r) * width + c) * 3];
}

template <typename Sample>
bool SamePixel(const std::vector<Sample>& v, int32 width, int32 r0, int32 c0, int32 r1,
               int32 c1) {
  return std::memcmp(Pixel(v, width, r0, c0), Pixel(v, width, r1, c1), 3 * sizeof(Sample)) == 0;
}

// Columns and rows that alternate, so that the half-size path (which reads
// only even rows and columns) shows.
std::vector<uint8> Stripes(int32 width, int32 height) {
  std::vector<uint8> v(static_cast<size_t>(width) * height * 3);
  for (int32 r = 0; r < height; ++r)
    for (int32 c = 0; c < width; ++c)
      for (int k = 0; k < 3; ++k)
        v[(static_cast<size_t>(r) * width + c) * 3 + k] =
            static_cast<uint8>(40 + 100 * (c & 1) + 50 * (r & 1) + 20 * k + (c / 64) % 30);
  return v;
}

}  // namespace

TEST_F(ImagePassTest, OtherDepthsLeaveTheImage) {
  const std::vector<uint8> scene = Scene8(16, 8);
  for (int32 depth : {0, 1, 24, 64}) {
    std::vector<uint8> img = scene;
    record_.depth = depth;
    const VRect rect = {0, 0, 8, 16};
    EXPECT_EQ(ProcessImage(img.data(), &rect, 48), noErr) << depth;
    EXPECT_EQ(img, scene) << depth;
  }
}

TEST(HalfSize, PointSamplingAndRepetition) {
  // 5 x 4 source: the half-size copy (2 x 2) holds pixels (0,0), (0,2),
  // (2,0), (2,2); float values travel unchanged.
  std::vector<float> src(5 * 4 * 3);
  for (size_t i = 0; i < src.size(); ++i) src[i] = 0.1f * i - 3.0f;
  std::vector<float> half(2 * 2 * 3, -1.0f);
  HalveImage32(5, 4, src.data(), half.data());
  const int from[4][2] = {{0, 0}, {0, 2}, {2, 0}, {2, 2}};
  for (int p = 0; p < 4; ++p)
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(half[p * 3 + k], src[(from[p][0] * 5 + from[p][1]) * 3 + k]);

  // Back to 5 x 5: 2x2 blocks, the odd last row and column repeat the last
  // half-size row and column.
  std::vector<uint8> small = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
  std::vector<uint8> big(5 * 5 * 3, 0);
  ExpandImage8(5, 5, big.data(), small.data());
  const uint8 want[5][5] = {{1, 1, 2, 2, 2}, {1, 1, 2, 2, 2}, {3, 3, 4, 4, 4}, {3, 3, 4, 4, 4},
                            {3, 3, 4, 4, 4}};
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) EXPECT_EQ(big[(r * 5 + c) * 3 + 1], want[r][c]) << r << "," << c;

  std::vector<uint16> words = {7, 8, 9, 10, 11, 12};
  std::vector<uint16> halfWords(3, 0);
  HalveImage16(2, 3, words.data(), halfWords.data());
  EXPECT_EQ(halfWords, (std::vector<uint16>{7, 8, 9}));
}

// Below 2048 on either side the operator runs on the image itself (odd
// columns and rows keep their own results); from 2048 on both sides on a
// half-size copy, expanded back in 2x2 blocks.
TEST_F(ImagePassTest, HalfSizeThreshold) {
  const struct {
    int32 width, height;
    bool halved;
  } cases[] = {{2047, 4096, false}, {4096, 2047, false}, {2048, 2048, true}, {2049, 2048, true}};
  for (const auto& c : cases) {
    std::vector<uint8> img = Stripes(c.width, c.height);
    ASSERT_EQ(Pass(img, c.width, c.height), noErr);
    int equalBlocks = 0, blocks = 0;
    for (int32 r = 0; r + 1 < c.height; r += 97 * 2) {
      for (int32 col = 0; col + 1 < c.width; col += 89 * 2) {
        ++blocks;
        equalBlocks += SamePixel(img, c.width, r, col, r, col + 1) &&
                       SamePixel(img, c.width, r, col, r + 1, col) &&
                       SamePixel(img, c.width, r, col, r + 1, col + 1);
      }
    }
    if (c.halved) {
      EXPECT_EQ(equalBlocks, blocks) << c.width << "x" << c.height;
    } else {
      EXPECT_EQ(equalBlocks, 0) << c.width << "x" << c.height;
    }
  }
}

// On the half-size path the result is the operator's result on the
// point-sampled copy, expanded: odd rows and columns (and the extra columns
// of an odd width) do not matter, and the last three columns of 2049 are
// equal.
TEST_F(ImagePassTest, HalfSizePathIsTheOperatorOnTheSampledCopy) {
  const int32 w = 2049, h = 2048;
  const std::vector<uint8> scene = Stripes(w, h);
  std::vector<uint8> img = scene;
  ASSERT_EQ(Pass(img, w, h), noErr);

  std::vector<uint8> half(static_cast<size_t>(w / 2) * (h / 2) * 3);
  HalveImage8(w, h, scene.data(), half.data());
  ToneMap8(w / 2, h / 2, half.data());
  std::vector<uint8> want(scene.size());
  ExpandImage8(w, h, want.data(), half.data());
  EXPECT_TRUE(img == want);

  std::vector<uint8> changed = scene;
  for (int32 r = 0; r < h; ++r)
    for (int32 c = 0; c < w; ++c)
      if ((r & 1) || (c & 1) || c == 2048) changed[(static_cast<size_t>(r) * w + c) * 3] ^= 0x5a;
  ASSERT_EQ(Pass(changed, w, h), noErr);
  EXPECT_TRUE(changed == img);
  for (int32 r = 0; r < h; r += 101) {
    EXPECT_TRUE(SamePixel(img, w, r, 2046, r, 2047) && SamePixel(img, w, r, 2046, r, 2048)) << r;
  }
}

TEST_F(ImagePassTest, HalfSizePathCarriesFloatsAsValues) {
  const int32 w = 2048, h = 2050;
  const std::vector<float> scene = Scene32(w, h);
  std::vector<float> img = scene;
  ASSERT_EQ(Pass(img, w, h), noErr);
  std::vector<float> half(static_cast<size_t>(w / 2) * (h / 2) * 3);
  HalveImage32(w, h, scene.data(), half.data());
  ToneMap32(w / 2, h / 2, half.data());
  std::vector<float> want(scene.size());
  ExpandImage32(w, h, want.data(), half.data());
  EXPECT_EQ(0, std::memcmp(img.data(), want.data(), img.size() * sizeof(float)));
}

// Rows padded by the host: the stride is honoured and the padding never
// written, on both paths.
TEST_F(ImagePassTest, PaddedRows) {
  const struct {
    int depth;
    int32 width, height, padBytes;
  } cases[] = {{8, 37, 23, 5}, {16, 37, 23, 6}, {32, 37, 23, 8}, {8, 2049, 2048, 13}};
  for (const auto& c : cases) {
    const int32 bps = c.depth / 8;
    const int32 packed = c.width * 3 * bps, stride = packed + c.padBytes;
    std::vector<uint8> packedImg;
    if (c.depth == 8) packedImg = Scene8(c.width, c.height);
    if (c.depth == 16) {
      const std::vector<uint16> s = Scene16(c.width, c.height);
      packedImg.resize(s.size() * 2);
      std::memcpy(packedImg.data(), s.data(), packedImg.size());
    }
    if (c.depth == 32) {
      const std::vector<float> s = Scene32(c.width, c.height);
      packedImg.resize(s.size() * 4);
      std::memcpy(packedImg.data(), s.data(), packedImg.size());
    }
    std::vector<uint8> padded(static_cast<size_t>(stride) * c.height, 0xA5);
    for (int32 r = 0; r < c.height; ++r)
      std::memcpy(&padded[static_cast<size_t>(r) * stride],
                  &packedImg[static_cast<size_t>(r) * packed], packed);

    record_.depth = c.depth;
    const VRect rect = {0, 0, c.height, c.width};
    ASSERT_EQ(ProcessImage(packedImg.data(), &rect, packed), noErr);
    ASSERT_EQ(ProcessImage(padded.data(), &rect, stride), noErr);
    for (int32 r = 0; r < c.height; ++r) {
      const uint8* row = &padded[static_cast<size_t>(r) * stride];
      ASSERT_EQ(0, std::memcmp(row, &packedImg[static_cast<size_t>(r) * packed], packed))
          << c.depth << " row " << r;
      for (int32 b = packed; b < stride; ++b) ASSERT_EQ(row[b], 0xA5) << c.depth << " row " << r;
    }
  }
}

TEST_F(ImagePassTest, BadArgumentsLeaveTheImage) {
  const std::vector<uint16> scene = Scene16(10, 4);
  std::vector<uint16> img = scene;
  record_.depth = 16;
  const VRect rect = {0, 0, 4, 10};
  // Rows shorter than a packed row, or not starting on a sample.
  EXPECT_EQ(ProcessImage(img.data(), &rect, 59), filterBadParameters);
  EXPECT_EQ(ProcessImage(img.data(), &rect, 0), filterBadParameters);
  EXPECT_EQ(ProcessImage(img.data(), &rect, 61), filterBadParameters);
  EXPECT_EQ(ProcessImage(nullptr, &rect, 60), filterBadParameters);
  EXPECT_EQ(ProcessImage(img.data(), nullptr, 60), filterBadParameters);
  gParameters = nullptr;
  EXPECT_EQ(ProcessImage(img.data(), &rect, 60), filterBadParameters);
  gParameters = &params_;
  gFilterRecord = nullptr;
  EXPECT_EQ(ProcessImage(img.data(), &rect, 60), filterBadParameters);
  gFilterRecord = &record_;
  // Nothing to process.
  const VRect empty[] = {{0, 0, 4, 0}, {0, 0, 0, 10}, {4, 10, 0, 0}};
  for (const VRect& e : empty) EXPECT_EQ(ProcessImage(img.data(), &e, 60), noErr);
  EXPECT_EQ(img, scene);
}

// The filter run applies the operator whatever the preview showed when the
// dialog closed; the switch itself is left as it was.
TEST_F(ImagePassTest, SwitchOffStillProcessesTheImage) {
  const std::vector<uint8> scene = Scene8(40, 30);
  std::vector<uint8> shown = scene, hidden = scene;
  ASSERT_EQ(Pass(shown, 40, 30), noErr);
  SetShowProcessed(0);
  ASSERT_EQ(Pass(hidden, 40, 30), noErr);
  EXPECT_EQ(GetShowProcessed(), 0);
  EXPECT_EQ(hidden, shown);
  EXPECT_NE(hidden, scene);
}

// A photograph-sized scene with a large exact-black area, at every depth:
// results stay in range, the black area stays black, and saturation 0
// makes every pixel grey.
TEST_F(ImagePassTest, PhotographSizedScene) {
  const int32 w = 1200, h = 800;
  auto black = [](int32 r, int32 c) { return r >= 200 && r < 500 && c >= 300 && c < 800; };
  auto check = [&](const auto& img, auto full, bool grey, const char* what) {
    size_t lit = 0;
    for (int32 r = 0; r < h; ++r) {
      for (int32 c = 0; c < w; ++c) {
        const auto* px = Pixel(img, w, r, c);
        for (int k = 0; k < 3; ++k) {
          ASSERT_TRUE(px[k] >= 0 && px[k] <= full) << what << " " << r << "," << c;
          if (black(r, c)) {
            ASSERT_EQ(px[k], 0) << what << " " << r << "," << c;
          }
        }
        if (grey) {
          ASSERT_TRUE(px[0] == px[1] && px[1] == px[2]) << what << " " << r << "," << c;
        }
        lit += px[1] > 0;
      }
    }
    EXPECT_GT(lit, size_t(w) * h / 2) << what;  // the rest of the scene is not blacked out
  };
  auto blacken = [&](auto img) {
    for (int32 r = 0; r < h; ++r)
      for (int32 c = 0; c < w; ++c)
        if (black(r, c)) {
          auto* px = &img[(static_cast<size_t>(r) * w + c) * 3];
          px[0] = px[1] = px[2] = 0;
        }
    return img;
  };
  const std::vector<uint8> s8 = blacken(Scene8(w, h));
  std::vector<uint16> s16 = blacken(Scene16(w, h));
  for (size_t i = 0; i < s16.size(); i += 11) {
    if (s16[i] > 30000) s16[i] = 32768;  // the host's 16-bit range reaches 32768
  }
  const std::vector<float> s32 = blacken(Scene32(w, h));
  for (float saturation : {0.5f, 0.0f}) {
    params_.saturation = saturation;
    const bool grey = saturation == 0.0f;
    std::vector<uint8> i8 = s8;
    std::vector<uint16> i16 = s16;
    std::vector<float> i32 = s32;
    ASSERT_EQ(Pass(i8, w, h), noErr);
    ASSERT_EQ(Pass(i16, w, h), noErr);
    ASSERT_EQ(Pass(i32, w, h), noErr);
    check(i8, uint8(255), grey, "8-bit");
    check(i16, uint16(32767), grey, "16-bit");
    check(i32, 1.0f, grey, "32-bit");
  }
}
