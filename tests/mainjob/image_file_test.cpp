// The host's image files: what is written reads back unchanged, a failed
// write leaves the path as it was, and every malformed file is refused with
// its reason before memory is taken for it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "image_file.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own under the system's temp folder, named after the running
// test. SetUp deletes it before creating it, because a run that broke off before TearDown may have
// left files there, and the checks that a file does not exist would then see them.
class ImageFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("mainjob-image-file-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
    // Binary mode matters on Windows, where text mode would write a byte 10 as two bytes and shift
    // all that follows. The stream closes on return, so the bytes are written out before the
    // reader opens the file.
    std::ofstream out(Path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  fs::path dir_;
};

LvimImage Picture(int32_t width, int32_t height, int32_t depth, bool mask) {
  LvimImage image;
  image.width = width;
  image.height = height;
  image.depth = depth;
  image.pixels.resize(image.sampleCount() * image.bytesPerSample());
  // The bytes step by 7 modulo 256, and 7 is odd, so the pattern repeats only after 256 bytes and
  // moved or swapped bytes show. At depth 32 they form arbitrary floats, so the tests compare
  // bytes, not values.
  for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = uint8_t(i * 7 + 3);
  // The odd bytes are the high halves, so masking them caps a sample at 0x7FFF = 32767. Without it
  // byte 19 would be 19 * 7 + 3 = 136 = 0x88, and the reader refuses samples above 32768.
  if (depth == 16)  // keep every sample inside the host's 16-bit range
    for (size_t i = 1; i < image.pixels.size(); i += 2) image.pixels[i] &= 0x7F;
  if (mask) {
    image.mask.resize(size_t(width) * height);
    for (size_t i = 0; i < image.mask.size(); ++i) image.mask[i] = i % 3 ? 255 : 0;
  }
  return image;
}

// Four magic bytes, then five 32-bit fields with the low byte first, 24 bytes in all: depth 12
// becomes 0C 00 00 00. The magic must have at least four characters, since four are copied.
std::vector<uint8_t> Header(uint32_t version, uint32_t width, uint32_t height, uint32_t depth,
                            uint32_t flags, const char* magic = "LVIM") {
  std::vector<uint8_t> h(magic, magic + 4);
  for (uint32_t v : {version, width, height, depth, flags})
    for (int i = 0; i < 4; ++i) h.push_back(uint8_t(v >> (8 * i)));
  return h;
}

// Zero is a valid sample at all three depths, so the padding adds no second reason to refuse the
// file.
std::vector<uint8_t> WithBytes(std::vector<uint8_t> head, size_t zeros) {
  head.resize(head.size() + zeros, 0);
  return head;
}

TEST_F(ImageFileTest, WhatIsWrittenReadsBackUnchanged) {
  for (int32_t depth : {8, 16, 32})
    for (bool mask : {false, true}) {
      SCOPED_TRACE(std::to_string(depth) + (mask ? " with mask" : ""));
      const LvimImage image = Picture(5, 3, depth, mask);
      std::string error;
      ASSERT_TRUE(WriteLvimFile(Path("a.lvim"), image, &error)) << error;
      // At depth 8 this is the header plus 5 * 3 * 3 = 45 pixel bytes, and 15 more with a mask,
      // one byte per pixel.
      EXPECT_EQ(fs::file_size(Path("a.lvim")), kLvimHeaderBytes + image.pixels.size() + image.mask.size());
      EXPECT_FALSE(fs::exists(Path("a.lvim.partial")));
      LvimImage back;
      ASSERT_TRUE(ReadLvimFile(Path("a.lvim"), &back, &error)) << error;
      EXPECT_EQ(back.width, 5);
      EXPECT_EQ(back.height, 3);
      EXPECT_EQ(back.depth, depth);
      EXPECT_EQ(back.pixels, image.pixels);
      EXPECT_EQ(back.mask, image.mask);
    }
}

TEST_F(ImageFileTest, WritingReplacesAWholeFileOrNothing) {
  std::string error;
  ASSERT_TRUE(WriteLvimFile(Path("a.lvim"), Picture(4, 4, 8, false), &error)) << error;
  ASSERT_TRUE(WriteLvimFile(Path("a.lvim"), Picture(2, 2, 32, true), &error)) << error;
  LvimImage back;
  ASSERT_TRUE(ReadLvimFile(Path("a.lvim"), &back, &error)) << error;
  // The two pictures differ in depth, so 32 can only come from the second write.
  EXPECT_EQ(back.depth, 32);

  // A path that cannot be replaced (a folder), and one in a missing folder.
  fs::create_directory(Path("folder.lvim"));
  EXPECT_FALSE(WriteLvimFile(Path("folder.lvim"), Picture(2, 2, 8, false), &error));
  EXPECT_NE(error.find("folder.lvim"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(Path("folder.lvim")));
  EXPECT_FALSE(fs::exists(Path("folder.lvim.partial")));
  EXPECT_FALSE(WriteLvimFile(Path("missing/a.lvim"), Picture(2, 2, 8, false), &error));

  LvimImage odd = Picture(2, 2, 8, false);
  // A 2 x 2 picture at depth 8 needs 12 bytes; with 11 the writer must refuse it and create no
  // file.
  odd.pixels.pop_back();
  EXPECT_FALSE(WriteLvimFile(Path("odd.lvim"), odd, &error));
  EXPECT_FALSE(fs::exists(Path("odd.lvim")));
}

TEST_F(ImageFileTest, MalformedFilesAreRefusedWithTheirReason) {
  const size_t pixels4x4x8 = 4 * 4 * 3;
  std::vector<uint8_t> above16 = WithBytes(Header(1, 4, 4, 16, 0), 4 * 4 * 3 * 2);
  // Samples are stored low byte first, so 01 80 reads as 0x8001. With three samples to a pixel, 7
  // = 2 * 3 + 1 falls in column 2.
  above16[kLvimHeaderBytes + 2 * 7] = 0x01;   // sample 7 = 32769: pixel 2 of row 0
  above16[kLvimHeaderBytes + 2 * 7 + 1] = 0x80;
  // The empty and huge headers carry no pixels, so expecting their own reasons rather than a
  // truncation also fixes the order of the checks. The truncated case is 24 + 47 = 71 bytes long;
  // with flag 1 the same picture needs 16 mask bytes after its 48 pixel bytes.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"short", {'L', 'V', 'I', 'M', 1, 0}, "shorter than the header"},
      {"magic", WithBytes(Header(1, 4, 4, 8, 0, "PNG!"), pixels4x4x8), "no LVIM header"},
      {"version", WithBytes(Header(2, 4, 4, 8, 0), pixels4x4x8), "version 2"},
      {"depth", WithBytes(Header(1, 4, 4, 12, 0), pixels4x4x8), "unsupported depth 12"},
      {"flags", WithBytes(Header(1, 4, 4, 8, 6), pixels4x4x8), "unknown flags 6"},
      {"no width", Header(1, 0, 4, 8, 0), "an empty image (0 x 4)"},
      {"no height", Header(1, 4, 0, 8, 0), "an empty image (4 x 0)"},
      // Headers that would ask for gigabytes are refused from the header alone.
      {"huge side", Header(1, 4000000, 1, 8, 0), "more than the host holds"},
      {"huge area", Header(1, 1000000, 1000000, 32, 0), "more than the host holds"},
      {"truncated", WithBytes(Header(1, 4, 4, 8, 0), pixels4x4x8 - 1), "truncated: 71 bytes"},
      {"mask missing", WithBytes(Header(1, 4, 4, 8, 1), pixels4x4x8), "truncated"},
      {"trailing", WithBytes(Header(1, 4, 4, 8, 0), pixels4x4x8 + 3), "3 bytes more than"},
      {"above 16-bit scale", above16, "16-bit sample above 32768 (row 0, column 2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("bad.lvim", c.bytes);
    // None of the headers above has width 1, so a width taken over from a refused file would show.
    LvimImage image = Picture(1, 1, 8, false);
    std::string error;
    EXPECT_FALSE(ReadLvimFile(Path("bad.lvim"), &image, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find("bad.lvim"), std::string::npos) << error;
    EXPECT_EQ(image.width, 1) << "a refused file leaves the image alone";
  }
}

TEST_F(ImageFileTest, MissingFilesAndFoldersAreNamed) {
  std::string error;
  LvimImage image;
  EXPECT_FALSE(ReadLvimFile(Path("none.lvim"), &image, &error));
  EXPECT_NE(error.find("none.lvim: no such file"), std::string::npos) << error;
  // The fixture's folder exists, so this must fail with a reason other than the missing file's.
  EXPECT_FALSE(ReadLvimFile(dir_.string(), &image, &error));
  EXPECT_NE(error.find("a folder"), std::string::npos) << error;
}

}  // namespace
