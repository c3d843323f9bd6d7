// What the two plug-in DLLs carry for the host and for Windows: the
// property list byte for byte, the version block, the manifest, the
// exports and the imports.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "built_paths.h"
#include "host_test_paths.h"
#include "pe_file.h"
#include "plugin_module.h"
#include "version_block.h"

namespace {

struct Deliverable {
  const char* path;
  const char* menuName;      // the PiPL name
  const char* description;   // the version block's FileDescription
  size_t piplSize;
};

// The sizes differ by four because of the name alone: its length byte and 9 characters fill 12
// bytes, while 11 characters need 16.
const Deliverable kDeliverables[] = {
    {HOST_PLUGIN_TOVRIC, "Tovric...", "Tovric Tone Mapping Operator", 302},
    {HOST_PLUGIN_PELLIMAR, "Pellimar...", "Pellimar Tone Mapping Operator", 306},
};

// GoogleTest finds this by argument type and prints the menu name for a parameter instead of its
// raw bytes.
void PrintTo(const Deliverable& d, std::ostream* os) { *os << d.menuName; }

// --- the expected property list, from its table --------------------------

struct Bytes {
  std::vector<uint8_t> b;
  void I16(int16 v) { b.insert(b.end(), {uint8_t(v), uint8_t(uint16(v) >> 8)}); }
  void I32(uint32 v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  }
  void Raw(const std::vector<uint8_t>& d) { b.insert(b.end(), d.begin(), d.end()); }
};

// Zero fill up to the next multiple of four above the string's own bytes.
std::vector<uint8_t> Filled(std::vector<uint8_t> s) {
  // At least one zero is always added, so a string that already ends on a multiple of four grows
  // by four: 10 bytes become 12, but 12 become 16.
  s.resize((s.size() / 4 + 1) * 4, 0);
  return s;
}
// The length goes into one byte, so the text may have at most 255 characters. It counts the text
// only, not itself or the fill.
std::vector<uint8_t> PascalString(const std::string& s) {
  std::vector<uint8_t> d{uint8_t(s.size())};
  d.insert(d.end(), s.begin(), s.end());
  return Filled(d);
}
// The terminator counts as one of the string's own bytes before the fill. The 51 characters of the
// enbl text thus make 52 bytes, which Filled takes to 56.
std::vector<uint8_t> CString(const std::string& s) {
  std::vector<uint8_t> d(s.begin(), s.end());
  d.push_back(0);
  return Filled(d);
}
std::vector<uint8_t> Code(const char (&c)[5]) {
  Bytes x;
  x.I32(FourCC(c));
  return x.b;
}

// Builds the list independently of the parser, so the two check each other. The order of the table
// is part of the expectation, since the result is compared byte for byte. For the shorter name the
// size is 10 bytes of header, 9 heads of 16 and 148 bytes of data, 302 in all.
std::vector<uint8_t> ExpectedPipl(const std::string& name) {
  Bytes ms32, fici;
  ms32.I32(2000000);
  ms32.I32(2000000);
  // Seven filter cases of four bytes each give the 28 bytes expected for this property.
  for (int i = 0; i < 7; ++i) fici.Raw({1, 1, 0, 0});
  const std::vector<std::pair<OSType, std::vector<uint8_t>>> properties = {
      {FourCC("kind"), Code("8BFM")},
      {FourCC("name"), PascalString(name)},
      {FourCC("catg"), PascalString("Lumavel Operators")},
      {FourCC("vers"), {0x00, 0x00, 0x04, 0x00}},
      {FourCC("wx86"), CString("PluginMain")},
      {FourCC("mode"), {0x10, 0x00, 0x00, 0x00}},
      {FourCC("enbl"), CString("in (PSHOP_ImageMode, RGBMode, RGB48Mode, RGB96Mode)")},
      {FourCC("ms32"), ms32.b},
      {FourCC("fici"), fici.b},
  };
  Bytes out;
  out.I16(1);
  out.I32(0);
  out.I32(uint32(properties.size()));
  for (const auto& p : properties) {
    out.I32(FourCC("8BIM"));
    out.I32(p.first);
    out.I32(0);
    out.I32(uint32(p.second.size()));
    out.Raw(p.second);
  }
  return out.b;
}

// --- reading the DLLs -------------------------------------------------------

class PluginResources : public ::testing::TestWithParam<Deliverable> {
 protected:
  void SetUp() override {
    path = WindowsPath(GetParam().path);
    // Mapped as a data file, the DLL runs no code of its own and needs none of its imports, so
    // only its resources are under test.
    module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr) << path;
  }
  void TearDown() override {
    // GoogleTest calls TearDown even after a fatal failure in SetUp, when module is still null.
    if (module) FreeLibrary(module);
  }
  // The bytes of a resource in US English.
  std::vector<uint8_t> Resource(LPCSTR type, LPCSTR name) {
    HRSRC r = FindResourceExA(module, type, name, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    // A missing resource gives an empty vector, which the size and content checks of the callers
    // then report.
    if (!r) return {};
    // The pointer leads into the mapped module and is only good until FreeLibrary, so the bytes
    // are copied out.
    const uint8_t* p = static_cast<const uint8_t*>(LockResource(LoadResource(module, r)));
    return std::vector<uint8_t>(p, p + SizeofResource(module, r));
  }

  std::string path;
  HMODULE module = nullptr;
};

TEST_P(PluginResources, PropertyListIsByteForByteTheTable) {
  const std::vector<uint8_t> bytes = Resource("PIPL", MAKEINTRESOURCEA(16000));
  ASSERT_EQ(bytes.size(), GetParam().piplSize);
  EXPECT_EQ(bytes, ExpectedPipl(GetParam().menuName));

  Pipl p;
  std::string error;
  ASSERT_TRUE(ParsePipl(bytes.data(), bytes.size(), &p, &error)) << error;
  ASSERT_EQ(p.properties.size(), 9u);
  EXPECT_EQ(p.parsedBytes, bytes.size()) << "nine lengths and the header add up to the size";
  // 0 for the shorter name and 4 for the longer one.
  const size_t shift = GetParam().piplSize - 302;   // the longer name moves what follows
  // Offsets for the shorter name. Each is the one before plus a 16-byte head and the data length:
  // 10 + 16 + 4 = 30, then 30 + 16 + 12 = 58. The name itself starts at 30 in both DLLs, so the
  // shift applies from index 2 on.
  const size_t offsets[9] = {10, 30, 58, 94, 114, 142, 162, 234, 258};
  const size_t lengths[9] = {4, 12 + shift, 20, 4, 12, 4, 56, 8, 28};
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(p.properties[i].vendor, FourCC("8BIM"));
    EXPECT_EQ(p.properties[i].offset, offsets[i] + (i >= 2 ? shift : 0)) << i;
    EXPECT_EQ(p.properties[i].data.size(), lengths[i]) << i;
    EXPECT_EQ(p.properties[i].data.size() % 4, 0u);
  }
  EXPECT_EQ(p.kind, FourCC("8BFM"));
  EXPECT_EQ(p.name, GetParam().menuName);
  EXPECT_EQ(p.entryPoint, "PluginMain");
}

TEST_P(PluginResources, VersionBlockHoldsItsValuesInOrder) {
  // Type 16 is RT_VERSION, and a version resource has the id 1.
  const std::vector<uint8_t> bytes = Resource(MAKEINTRESOURCEA(16), MAKEINTRESOURCEA(1));
  VersionNode root;
  ASSERT_TRUE(ParseVersionBlock(bytes.data(), bytes.size(), &root));
  EXPECT_EQ(root.key, "VS_VERSION_INFO");
  ASSERT_EQ(root.value.size(), sizeof(VS_FIXEDFILEINFO));
  VS_FIXEDFILEINFO fixed;
  // Copied rather than cast, because a byte vector makes no promise to hold a properly typed or
  // aligned structure.
  memcpy(&fixed, root.value.data(), sizeof fixed);
  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed.dwStrucVersion, 0x00010000u);
  // The high word is the major and the low word the minor number, so this is 9.0. The version
  // strings below are separate values and do not follow from it.
  EXPECT_EQ(fixed.dwFileVersionMS, 0x00090000u);
  EXPECT_EQ(fixed.dwFileVersionLS, 0u);
  EXPECT_EQ(fixed.dwProductVersionMS, 0x00090000u);
  EXPECT_EQ(fixed.dwProductVersionLS, 0u);
  EXPECT_EQ(fixed.dwFileFlagsMask, 0x3Fu);
  EXPECT_EQ(fixed.dwFileFlags, 0u);
  EXPECT_EQ(fixed.dwFileOS, DWORD(VOS_NT_WINDOWS32));
  EXPECT_EQ(fixed.dwFileType, DWORD(VFT_DLL));
  EXPECT_EQ(fixed.dwFileSubtype, 0u);
  EXPECT_EQ(fixed.dwFileDateMS | fixed.dwFileDateLS, 0u);

  const VersionNode* strings = root.Child("StringFileInfo");
  ASSERT_NE(strings, nullptr);
  // The key is the language 0x0409 (US English) and the code page 0x04B0 (Unicode) in hexadecimal.
  // The Translation value further down holds the same pair as two little-endian words, and the two
  // have to agree.
  const VersionNode* table = strings->Child("040904b0");
  ASSERT_NE(table, nullptr);
  const std::string d = GetParam().description;
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Comments", ""},
      {"CompanyName", "Lumavel"},
      {"FileDescription", d},
      {"FileVersion", "1.0"},
      {"InternalName", d},
      {"LegalCopyright", "Copyright (c) 2026 Lumavel. All rights reserved."},
      {"LegalTrademarks", ""},
      {"OriginalFilename", d},
      {"PrivateBuild", ""},
      {"ProductName", "Lumavel " + d},
      {"ProductVersion", "1.0"},
      {"SpecialBuild", ""},
  };
  // Fatal, since the loop indexes the children by position. Comparing by position also checks the
  // order of the keys.
  ASSERT_EQ(table->children.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(table->children[i].key, expected[i].first);
    EXPECT_EQ(table->children[i].Text(), expected[i].second) << expected[i].first;
  }
  const VersionNode* vars = root.Child("VarFileInfo");
  ASSERT_NE(vars, nullptr);
  const VersionNode* translation = vars->Child("Translation");
  ASSERT_NE(translation, nullptr);
  EXPECT_EQ(translation->value, (std::vector<uint8_t>{0x09, 0x04, 0xB0, 0x04}));

  // Windows itself reads the same block.
  DWORD ignored = 0, size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  // VerQueryValueA returns a pointer into this buffer, so the buffer has to live until text has
  // been compared.
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, info.data()));
  char* text = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\StringFileInfo\\040904b0\\FileDescription",
                             reinterpret_cast<void**>(&text), &length));
  EXPECT_EQ(std::string(text), d);
}

TEST_P(PluginResources, ManifestIsTheExactText) {
  const std::string text =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\r\n"
      "</assembly>";
  // Checks the literal above, not the DLL: a lost byte order mark or line ending in the test's own
  // text shows up here first.
  ASSERT_EQ(text.size(), 146u);
  // Type 24 is RT_MANIFEST, and id 2 is the one Windows uses for a DLL's manifest.
  const std::vector<uint8_t> bytes = Resource(MAKEINTRESOURCEA(24), MAKEINTRESOURCEA(2));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
}

TEST_P(PluginResources, ExportsTheTwoEntriesAndImportsOnlySystemDlls) {
  PeTables tables;
  std::string error;
  ASSERT_TRUE(ReadPeTables(path, &tables, &error)) << error;
  ASSERT_EQ(tables.exports.size(), 2u);
  // The name table is in name order, where "PluginMain" comes before "_MainValueProc@16" because
  // 'P' sorts before '_'. Sorting by ordinal makes the positions below match the ordinals.
  std::sort(tables.exports.begin(), tables.exports.end(),
            [](const PeExport& a, const PeExport& b) { return a.ordinal < b.ordinal; });
  EXPECT_EQ(tables.exports[0].ordinal, 1u);
  EXPECT_EQ(tables.exports[0].name, "_MainValueProc@16");
  EXPECT_EQ(tables.exports[1].ordinal, 2u);
  EXPECT_EQ(tables.exports[1].name, "PluginMain");

  // Statically linked runtime: no libgcc, libstdc++ or winpthread; and no
  // common controls, whose classes the host registers.
  const std::vector<std::string> system = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll",
                                           "advapi32.dll"};
  EXPECT_FALSE(tables.imports.empty());
  // Each name is copied so that it can be put in lower case, as DLL names may be spelled in any
  // case. The unsigned char parameter keeps tolower from getting a negative value.
  for (std::string dll : tables.imports) {
    std::transform(dll.begin(), dll.end(), dll.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    EXPECT_NE(std::find(system.begin(), system.end(), dll), system.end()) << dll;
  }
}

// Goes through the host's own loader instead of raw resources, and compares the two lists property
// by property.
TEST(PluginResourcesCompared, TheTwoPropertyListsDifferOnlyInTheName) {
  PluginModule tovric, pellimar;
  ASSERT_TRUE(tovric.Load(WindowsPath(HOST_PLUGIN_TOVRIC), PluginModule::Mode::propertiesOnly));
  ASSERT_TRUE(pellimar.Load(WindowsPath(HOST_PLUGIN_PELLIMAR), PluginModule::Mode::propertiesOnly));
  const auto& a = tovric.pipl().properties;
  const auto& b = pellimar.pipl().properties;
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].key, b[i].key);
    // The name is the one property allowed to differ; skipping it here skips its offset check too.
    if (a[i].key == FourCC("name")) continue;
    EXPECT_EQ(a[i].data, b[i].data) << FourCCText(a[i].key);
    // The kind comes before the name and stays put, while all that follows the name moves by the
    // four extra bytes of the longer one.
    EXPECT_EQ(b[i].offset - a[i].offset, a[i].key == FourCC("kind") ? 0u : 4u);
  }
}

INSTANTIATE_TEST_SUITE_P(Both, PluginResources, ::testing::ValuesIn(kDeliverables),
                         [](const ::testing::TestParamInfo<Deliverable>& info) {
                           // A test name may hold only letters, digits and underscores, so the
                           // menu name with its dots cannot be used as it is.
                           return std::string(info.param.menuName).substr(0, 6) == "Tovric" ? "Tovric"
                                                                                            : "Pellimar";
                         });

}  // namespace
