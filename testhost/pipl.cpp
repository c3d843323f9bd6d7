/*
 * Turns the bytes of a property list into a Pipl. ParsePipl walks the list with one offset, checks
 * each length against the bytes that remain, and copies each property's data. Properties of the
 * host vendor also pass through InterpretHostProperty, which fills the typed fields; those of
 * other vendors are kept as raw data only. The first fault ends the parse, and what was read up to
 * then stays in the output.
 */
#include "pipl.h"

namespace {

// Built byte by byte, so p needs no alignment. Codes are stored the same way: the bytes 4D 49 42
// 38 give 0x3842494D, which is '8BIM'.
int32 ReadInt32(const uint8_t* p) {
  return int32(uint32(p[0]) | uint32(p[1]) << 8 | uint32(p[2]) << 16 | uint32(p[3]) << 24);
}

int16 ReadInt16(const uint8_t* p) { return int16(uint16(p[0] | p[1] << 8)); }

// A length byte followed by that many characters, all inside the data.
bool ReadPascalString(const std::vector<uint8_t>& data, std::string* out) {
  // The length byte counts too: a length of 5 needs 6 bytes of data. Bytes after the string are
  // ignored.
  if (data.empty() || size_t(data[0]) + 1 > data.size()) return false;
  out->assign(reinterpret_cast<const char*>(data.data()) + 1, data[0]);
  return true;
}

// Characters up to a terminating zero that lies inside the data.
bool ReadCString(const std::vector<uint8_t>& data, std::string* out) {
  for (size_t i = 0; i < data.size(); ++i) {
    if (data[i] == 0) {
      out->assign(reinterpret_cast<const char*>(data.data()), i);
      return true;
    }
  }
  return false;
}

bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

// Keys without a branch here are accepted and stay available through Find. When a key is repeated,
// the later property overwrites the fields of the earlier one.
bool InterpretHostProperty(const PiplProperty& p, Pipl* out, std::string* error) {
  const std::string where = "property '" + FourCCText(p.key) + "'";
  const std::vector<uint8_t>& d = p.data;
  if (p.key == FourCC("kind")) {
    if (d.size() < 4) return Fail(error, where + " is shorter than a code");
    out->hasKind = true;
    out->kind = uint32(ReadInt32(d.data()));
  } else if (p.key == FourCC("name")) {
    if (!ReadPascalString(d, &out->name)) return Fail(error, where + ": string past its data");
  } else if (p.key == FourCC("catg")) {
    if (!ReadPascalString(d, &out->category)) return Fail(error, where + ": string past its data");
  } else if (p.key == FourCC("vers")) {
    if (d.size() < 4) return Fail(error, where + " is shorter than a version");
    out->hasVersion = true;
    out->version = ReadInt32(d.data());
  } else if (p.key == FourCC("wx86")) {
    if (!ReadCString(d, &out->entryPoint)) return Fail(error, where + ": name without terminator");
  } else if (p.key == FourCC("mode")) {
    out->modes = d;
  } else if (p.key == FourCC("enbl")) {
    if (!ReadCString(d, &out->enableInfo)) return Fail(error, where + ": text without terminator");
  } else if (p.key == FourCC("ms32")) {
    if (d.size() < 8) return Fail(error, where + " is shorter than two sizes");
    out->hasMaxSize = true;
    // Height comes before width in the data.
    out->maxHeight = ReadInt32(d.data());
    out->maxWidth = ReadInt32(d.data() + 4);
  } else if (p.key == FourCC("fici")) {
    out->filterCases.clear();
    // Takes whole groups of four bytes; one to three left over are ignored.
    for (size_t i = 0; i + 4 <= d.size(); i += 4)
      out->filterCases.push_back(PiplFilterCase{d[i], d[i + 1], d[i + 2], d[i + 3]});
  }
  return true;
}

}  // namespace

// Compares the key alone, not the vendor, and returns the first match in list order. The pointer
// goes stale when the properties vector changes.
const PiplProperty* Pipl::Find(OSType key) const {
  for (const PiplProperty& p : properties)
    if (p.key == key) return &p;
  return nullptr;
}

std::string FourCCText(OSType code) {
  std::string s(4, '?');
  for (int i = 0; i < 4; ++i) {
    // Starts with the highest byte. Where char is signed, bytes from 0x80 up turn negative and
    // fail the first comparison, so they stay '?'.
    char c = char((code >> (24 - 8 * i)) & 0xFF);
    if (c >= 0x20 && c < 0x7F) s[size_t(i)] = c;
  }
  return s;
}

bool ParsePipl(const uint8_t* bytes, size_t size, Pipl* out, std::string* error) {
  *out = Pipl();
  const size_t kHeader = 10, kPropertyHead = 16;
  if (bytes == nullptr || size < kHeader) return Fail(error, "shorter than the 10-byte header");
  out->formatVersion = ReadInt16(bytes);
  out->listVersion = ReadInt32(bytes + 2);
  const int32 count = ReadInt32(bytes + 6);
  // Dividing the space avoids a product that could overflow. With 42 bytes, (42 - 10) / 16 allows
  // 2 properties, so a count of 3 is refused.
  if (count < 0 || size_t(count) > (size - kHeader) / kPropertyHead)
    return Fail(error, "property count " + std::to_string(count) + " does not fit the resource");

  size_t at = kHeader;
  for (int32 i = 0; i < count; ++i) {
    // The offset never passes size, so this subtraction cannot wrap; the length check below keeps
    // that true for the next round.
    if (size - at < kPropertyHead)
      return Fail(error, "property " + std::to_string(i) + " starts past the end");
    PiplProperty p;
    p.offset = at;
    p.vendor = uint32(ReadInt32(bytes + at));
    p.key = uint32(ReadInt32(bytes + at + 4));
    p.id = ReadInt32(bytes + at + 8);
    const int32 length = ReadInt32(bytes + at + 12);
    at += kPropertyHead;
    if (length < 0 || size_t(length) > size - at)
      return Fail(error, "property '" + FourCCText(p.key) + "' has length " +
                             std::to_string(length) + " past the end");
    p.data.assign(bytes + at, bytes + at + length);
    at += size_t(length);   // no rounding: lengths carry their own fill
    if (p.vendor == kPiplVendorHost && !InterpretHostProperty(p, out, error)) return false;
    out->properties.push_back(std::move(p));
  }
  // May be less than size: bytes after the last property are not an error.
  out->parsedBytes = at;
  return true;
}
