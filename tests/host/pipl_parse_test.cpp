// The host's property-list parser: what it reads from a sound list, and
// that a damaged one is refused without reading past its bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pipl.h"

namespace {

// Low byte first; 400 (0x190) becomes 90 01 00 00. The cast to unsigned keeps the shift well
// defined for negative values.
void PutInt32(std::vector<uint8_t>* b, int32 v) {
  for (int i = 0; i < 4; ++i) b->push_back(uint8_t(uint32(v) >> (8 * i)));
}

// Appends a 16-byte head and then the data. The length is a separate argument, not data.size(), so
// that a damaged case can claim a length its data does not have.
void PutProperty(std::vector<uint8_t>* b, const char (&key)[5], const std::vector<uint8_t>& data,
                 int32 length) {
  PutInt32(b, int32(FourCC("8BIM")));
  PutInt32(b, int32(FourCC(key)));
  PutInt32(b, 0);
  PutInt32(b, length);
  b->insert(b->end(), data.begin(), data.end());
}

// Ten bytes: a two-byte 1, a four-byte 0 and the property count, which need not match what is
// appended later.
std::vector<uint8_t> Header(int32 count) {
  std::vector<uint8_t> b = {1, 0};
  PutInt32(&b, 0);
  PutInt32(&b, count);
  return b;
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST(PiplParse, ReadsTheValuesOfASoundList) {
  std::vector<uint8_t> b = Header(5);
  PutProperty(&b, "kind", Bytes("MFB8"), 4);
  PutProperty(&b, "name", Bytes(std::string("\x03" "Abc", 4)), 4);
  // The explicit size 4 keeps the trailing zeros, which a plain C string conversion would drop.
  PutProperty(&b, "wx86", Bytes(std::string("Go\0\0", 4)), 4);
  PutProperty(&b, "ms32", {1, 0, 0, 0, 2, 0, 0, 0}, 8);
  // Eight bytes make two filter cases of four, so the second starts at the value 5 and ends at 8.
  PutProperty(&b, "fici", {1, 2, 3, 4, 5, 6, 7, 8}, 8);
  Pipl p;
  std::string error;
  ASSERT_TRUE(ParsePipl(b.data(), b.size(), &p, &error)) << error;
  EXPECT_EQ(p.properties.size(), 5u);
  EXPECT_EQ(p.parsedBytes, b.size());
  EXPECT_EQ(p.kind, kPiplKindFilter);
  EXPECT_EQ(p.name, "Abc");
  EXPECT_EQ(p.entryPoint, "Go");
  EXPECT_EQ(p.maxHeight, 1);
  EXPECT_EQ(p.maxWidth, 2);
  ASSERT_EQ(p.filterCases.size(), 2u);
  EXPECT_EQ(p.filterCases[1].inputHandling, 5);
  EXPECT_EQ(p.filterCases[1].flags2, 8);
  // The second property starts after the 10-byte header, the first one's 16-byte head and its 4
  // data bytes: 10 + 16 + 4 = 30.
  EXPECT_EQ(p.properties[1].offset, 30u);
}

struct Damaged {
  const char* what;
  std::vector<uint8_t> bytes;
};

// Each list breaks one rule and is otherwise sound, so that a refusal points to the check named in
// its text.
std::vector<Damaged> DamagedLists() {
  std::vector<Damaged> cases;
  cases.push_back({"shorter than the header", {1, 0, 0, 0, 0}});
  cases.push_back({"count beyond the bytes", Header(3)});
  cases.push_back({"negative count", Header(-1)});
  std::vector<uint8_t> b = Header(1);
  PutProperty(&b, "kind", Bytes("MFB8"), 400);
  cases.push_back({"length past the end", b});
  b = Header(1);
  PutProperty(&b, "kind", Bytes("MFB8"), -4);
  cases.push_back({"negative length", b});
  b = Header(2);
  PutProperty(&b, "kind", Bytes("MFB8"), 4);
  b.resize(b.size() + 12, 0);   // room by the count, not for a second head
  cases.push_back({"second property cut short", b});
  b = Header(1);
  // The length byte promises nine characters, but only three follow it.
  PutProperty(&b, "name", Bytes("\x09" "Abc"), 4);
  cases.push_back({"name longer than its data", b});
  b = Header(1);
  PutProperty(&b, "wx86", Bytes("Main"), 4);
  cases.push_back({"entry point without terminator", b});
  b = Header(1);
  PutProperty(&b, "kind", {0x4D, 0x46}, 2);
  cases.push_back({"kind shorter than a code", b});
  return cases;
}

TEST(PiplParse, RefusesDamagedLists) {
  for (const Damaged& c : DamagedLists()) {
    // An exact-size copy, so that a read past the end would be a real one.
    std::vector<uint8_t> exact(c.bytes);
    Pipl p;
    std::string error;
    EXPECT_FALSE(ParsePipl(exact.data(), exact.size(), &p, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  // With no bytes and no error string the parser must still just return false, so it may not write
  // a reason through a null pointer.
  Pipl p;
  EXPECT_FALSE(ParsePipl(nullptr, 0, &p, nullptr));
}

}  // namespace
