// The test host's persistent registry entries: found again by a new host
// instance, and never trusted when the file is damaged or foreign.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "host_suite_parts.h"
#include "host_suites.h"

namespace fs = std::filesystem;

namespace {

// Each test works in a folder named after itself under the system's temporary directory, so tests
// run side by side do not share a settings file.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("settings-file-test-" + std::string(::testing::UnitTest::GetInstance()
                                                    ->current_test_info()
                                                    ->name()));
    // A run that was broken off may have left its folder behind, and an old file would be loaded
    // as this test's entries.
    fs::remove_all(dir_);
    SetHostSettingsDir(dir_.string().c_str());
    registry_ = HostDescriptorRegistrySuite();
    descriptors_ = HostActionDescriptorSuite();
  }
  void TearDown() override {
    SetHostSettingsDir(nullptr);
    fs::remove_all(dir_);
  }

  // Registers a descriptor of two items, a number and a flag. The ASSERT lines leave this helper
  // only, so the calling test runs on after a failure here.
  void Register(const char* key, double value, bool persistent) {
    PIActionDescriptor d = nullptr;
    ASSERT_EQ(descriptors_->Make(&d), noErr);
    descriptors_->PutUnitFloat(d, FourCC("lumi"), unitPercent, value);
    descriptors_->PutBoolean(d, FourCC("ignS"), 1);
    ASSERT_EQ(registry_->Register(key, d, persistent), noErr);
    // Freed as soon as it is registered, so later lookups show that the registry does not lean on
    // the caller's descriptor.
    descriptors_->Free(d);
  }
  // The value under key, NaN when nothing is registered.
  double Lookup(const char* key) {
    PIActionDescriptor d = nullptr;
    EXPECT_EQ(registry_->Get(key, &d), noErr);
    // An unknown key gives noErr with a null descriptor, so a missing entry is told by the pointer
    // and not by the error code.
    if (d == nullptr) return NAN;
    double value = NAN;
    EXPECT_EQ(descriptors_->GetUnitFloat(d, FourCC("lumi"), nullptr, &value), noErr);
    descriptors_->Free(d);
    return value;
  }
  void WriteFile(const std::vector<uint8_t>& bytes) {
    fs::create_directories(dir_);
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before the next host instance reads it.
    std::ofstream(HostSettingsFile(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::vector<uint8_t> ReadFile() {
    std::ifstream in(HostSettingsFile(), std::ios::binary);
    // A file that cannot be opened gives an empty vector, which the size check in the damage test
    // would catch.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
  const PSDescriptorRegistryProcs* registry_ = nullptr;
  const PSActionDescriptorProcs* descriptors_ = nullptr;
};

TEST_F(SettingsFileTest, PersistentEntriesAreFoundByANewHostInstance) {
  Register("entry-kept", 0.1, true);
  Register("entry-gone", 0.2, false);
  Register("entry-erased", 0.3, true);
  ASSERT_EQ(registry_->Erase("entry-erased"), noErr);
  // The second value under the same key must win, both in memory and in the file: 0.4 is expected
  // below, not 0.1.
  Register("entry-kept", 0.4, true);   // replaced

  // Drops what is held in memory, so the lookups below can be answered from the file alone.
  ResetHostRegistry();
  // Exact equality is right here: the double is stored and read back, not computed.
  EXPECT_EQ(Lookup("entry-kept"), 0.4);
  EXPECT_TRUE(std::isnan(Lookup("entry-gone"))) << "not registered as persistent";
  EXPECT_TRUE(std::isnan(Lookup("entry-erased")));
  std::size_t files = 0;
  for (const auto& file : fs::directory_iterator(dir_)) {
    ++files;
    EXPECT_EQ(file.path().extension(), ".bin") << "no temporary file is left behind";
  }
  EXPECT_EQ(files, 1u);
}

// The common reflected CRC-32: start with all ones, shift out the low bit first, invert at the
// end. With size 0 the loop does not run and the result is ~0xFFFFFFFF, which is 0.
uint32 Crc32(const uint8_t* data, std::size_t size) {
  uint32 crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return ~crc;
}

// A file whose payload is changed and whose checksum is made to match, so
// that only the structure checks stand between it and the registry.
std::vector<uint8_t> Resealed(std::vector<uint8_t> file, std::size_t at, uint8_t value) {
  file[at] = value;
  // The checksum covers what follows the 16-byte header and sits in the header's last four bytes,
  // low byte first: 0x11223344 is stored as 44 33 22 11 at offsets 12 to 15.
  const uint32 crc = Crc32(file.data() + 16, file.size() - 16);
  for (int i = 0; i < 4; ++i) file[12 + i] = uint8_t(crc >> (8 * i));
  return file;
}

TEST_F(SettingsFileTest, DamagedOrForeignFilesAreReportedAndIgnored) {
  Register("entry", 0.5, true);
  const std::vector<uint8_t> sound = ReadFile();
  ASSERT_GT(sound.size(), 30u);
  // Payload: count(4) keyBytes(2) "entry"(5) items(4) item 'lumi'...
  const std::size_t itemCount = 16 + 4 + 2 + 5;
  // Steps over the item count and the first item's four-byte key: itemCount is 16 + 4 + 2 + 5 =
  // 27, so the type starts at 27 + 4 + 4 = 35.
  const std::size_t firstType = itemCount + 4 + 4;

  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
  };
  // The resealed cases pass the checksum and must fail on structure. The key length takes up bytes
  // 20 and 21, so clearing it needs two nested calls, and the outer one writes the checksum that
  // counts.
  std::vector<Case> cases = {
      {"empty", {}},
      {"garbage", std::vector<uint8_t>(300, 0x5A)},
      {"foreign", std::vector<uint8_t>{'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"huge", std::vector<uint8_t>((5u << 20), 0)},
      {"one bit flipped", sound},
      {"item count beyond the file", Resealed(sound, itemCount + 1, 0x7F)},
      {"unknown item type", Resealed(sound, firstType, 'X')},
      {"key length zero", Resealed(Resealed(sound, 20, 0), 21, 0)},
  };
  // Index 4 is the case named for the flipped bit, so a case inserted before it would shift the
  // damage. The file is longer than 30 bytes, which puts this byte in the payload, and the
  // checksum is left as it was.
  cases[4].bytes[sound.size() - 3] ^= 0x10;
  // Cuts at 1, 8, 15, 22 and so on, so the file ends inside the header as well as inside the
  // payload.
  for (std::size_t cut = 1; cut < sound.size(); cut += 7)
    cases.push_back({"truncated to " + std::to_string(cut),
                     std::vector<uint8_t>(sound.begin(), sound.begin() + long(cut))});
  cases.push_back({"one byte too many", sound});
  cases.back().bytes.push_back(0);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(c.bytes);
    ResetHostRegistry();
    ::testing::internal::CaptureStderr();
    // The capture starts after the reset, so the report has to come from this lookup: the file is
    // read on first use.
    const double value = Lookup("entry");
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::isnan(value));
    EXPECT_NE(report.find("ignored"), std::string::npos) << report;
  }

  // The next persistent entry replaces the damaged file with a sound one.
  Register("entry", 0.75, true);
  // The last damaged case was still on disk when the entry was registered, so 0.75 can be found
  // only if the file was written anew.
  ResetHostRegistry();
  EXPECT_EQ(Lookup("entry"), 0.75);
}

TEST_F(SettingsFileTest, EncodedEntriesDecodeToTheSameItems) {
  // Edge values: a negative zero, a flag that is neither 0 nor 1, a key of the greatest length and
  // an entry without items.
  const std::vector<StoredEntry> entries = {
      {"a", {{FourCC("lumi"), typeUnitFloat, unitPercent, -0.0, 0},
             {FourCC("ignS"), typeBoolean, 0, 0.0, 2}}},
      {std::string(kMaxRegistryKeyBytes, 'k'), {}},
  };
  const std::vector<uint8_t> bytes = EncodeSettings(entries);
  std::vector<StoredEntry> decoded;
  std::string reason;
  ASSERT_TRUE(DecodeSettings(bytes.data(), bytes.size(), &decoded, &reason)) << reason;
  ASSERT_EQ(decoded.size(), 2u);
  EXPECT_EQ(decoded[1].key, entries[1].key);
  ASSERT_EQ(decoded[0].items.size(), 2u);
  // -0.0 == 0.0 holds, so a plain comparison would miss a lost sign.
  EXPECT_TRUE(std::signbit(decoded[0].items[0].number));
  EXPECT_EQ(decoded[0].items[0].unit, unitPercent);
  EXPECT_EQ(decoded[0].items[1].flag, 2) << "the byte as given";
}

TEST_F(SettingsFileTest, AnUnwritableFolderIsReportedAndTheEntryStaysForThisRun) {
  fs::create_directories(dir_);
  // An ordinary file stands where the folder should be. Writing below it fails even for root,
  // which a folder without write permission would not ensure.
  std::ofstream(dir_ / "not-a-folder") << "x";
  SetHostSettingsDir((dir_ / "not-a-folder").string().c_str());
  PIActionDescriptor d = nullptr;
  ASSERT_EQ(descriptors_->Make(&d), noErr);
  descriptors_->PutUnitFloat(d, FourCC("lumi"), unitPercent, 0.5);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(registry_->Register("entry", d, true), -36);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("could not be written"),
            std::string::npos);
  descriptors_->Free(d);
  // There is no reset before this lookup: the entry is held in memory although Register returned
  // an error for the file.
  EXPECT_EQ(Lookup("entry"), 0.5);
}

}  // namespace
