/*
 * Reads a PE32 file into memory and lists its named exports and imported DLLs without loading it.
 * Control runs from the MZ header to the PE header, the optional header and the section table,
 * whose entries form the map that turns RVAs into file offsets for the export and import
 * directories. U16 and U32 do not check bounds, so Has must cover a range before it is read.
 */
#include "pe_file.h"

#include <cstdio>
#include <cstring>

namespace {

struct Reader {
  std::vector<uint8_t> bytes;

  // Compares by subtraction, since at + n could wrap round for a huge offset.
  bool Has(size_t at, size_t n) const { return at <= bytes.size() && n <= bytes.size() - at; }
  uint16_t U16(size_t at) const { return uint16_t(bytes[at] | bytes[at + 1] << 8); }
  uint32_t U32(size_t at) const {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
  }
};

struct Section {
  uint32_t rva, size, fileOffset;
};

bool RvaToOffset(const std::vector<Section>& sections, uint32_t rva, size_t* offset) {
  for (const Section& s : sections) {
    // Testing rva >= s.rva first keeps the subtraction from wrapping. With a section at RVA 0x1000
    // and file offset 0x400, RVA 0x1010 gives 0x410.
    if (rva >= s.rva && rva - s.rva < s.size) {
      *offset = size_t(s.fileOffset) + (rva - s.rva);
      return true;
    }
  }
  return false;
}

bool ReadName(const Reader& r, const std::vector<Section>& sections, uint32_t rva, std::string* out) {
  size_t at;
  if (!RvaToOffset(sections, rva, &at)) return false;
  out->clear();
  while (at < r.bytes.size() && r.bytes[at] != 0) out->push_back(char(r.bytes[at++]));
  // False when the bytes ran out before a terminating zero.
  return at < r.bytes.size();
}

bool Fail(std::string* error, const char* why) {
  *error = why;
  return false;
}

}  // namespace

// After a failure, out may still hold the entries read before the bad one.
bool ReadPeTables(const std::string& path, PeTables* out, std::string* error) {
  *out = PeTables();
  Reader r;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return Fail(error, "cannot open the file");
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) r.bytes.insert(r.bytes.end(), buffer, buffer + n);
  std::fclose(f);

  if (!r.Has(0, 64) || r.U16(0) != 0x5A4D) return Fail(error, "no MZ header");
  const size_t pe = r.U32(60);
  if (!r.Has(pe, 24) || r.U32(pe) != 0x00004550) return Fail(error, "no PE signature");
  const uint16_t sectionCount = r.U16(pe + 6);
  const uint16_t optionalSize = r.U16(pe + 20);
  const size_t opt = pe + 24;
  // 104 bytes cover the directory count at 92 and the first directory at 96. PE32+ has another
  // magic number and layout, so it is refused here.
  if (!r.Has(opt, optionalSize) || optionalSize < 104 || r.U16(opt) != 0x10B)
    return Fail(error, "not a PE32 optional header");
  const uint32_t directoryCount = r.U32(opt + 92);
  const size_t directories = opt + 96;

  std::vector<Section> sections;
  const size_t table = opt + optionalSize;
  for (uint16_t i = 0; i < sectionCount; ++i) {
    const size_t s = table + 40u * i;
    if (!r.Has(s, 40)) return Fail(error, "section table cut short");
    uint32_t virtualSize = r.U32(s + 8), rawSize = r.U32(s + 16);
    // Taking the smaller size keeps RVAs in a zero-filled tail, which has no bytes in the file,
    // from mapping to an offset.
    sections.push_back(Section{r.U32(s + 12), virtualSize > rawSize ? rawSize : virtualSize, r.U32(s + 20)});
  }

  auto directory = [&](uint32_t index, uint32_t* rva) {
    // An absent directory is no error; the caller skips its table.
    if (index >= directoryCount || !r.Has(directories + 8 * index, 8)) return false;
    *rva = r.U32(directories + 8 * index);
    return *rva != 0;
  };

  uint32_t rva;
  size_t at;
  if (directory(0, &rva)) {
    if (!RvaToOffset(sections, rva, &at) || !r.Has(at, 40)) return Fail(error, "bad export directory");
    const uint32_t base = r.U32(at + 16), names = r.U32(at + 24);
    size_t namePointers, ordinals;
    if (!RvaToOffset(sections, r.U32(at + 32), &namePointers) ||
        !RvaToOffset(sections, r.U32(at + 36), &ordinals) || !r.Has(namePointers, 4u * names) ||
        !r.Has(ordinals, 2u * names))
      return Fail(error, "bad export name table");
    for (uint32_t i = 0; i < names; ++i) {
      PeExport e;
      // The ordinal table holds indexes counted from base: base 1 and entry 0 give ordinal 1.
      e.ordinal = base + r.U16(ordinals + 2 * i);
      if (!ReadName(r, sections, r.U32(namePointers + 4 * i), &e.name)) return Fail(error, "bad export name");
      out->exports.push_back(e);
    }
  }
  if (directory(1, &rva)) {
    if (!RvaToOffset(sections, rva, &at)) return Fail(error, "bad import directory");
    for (;; at += 20) {
      if (!r.Has(at, 20)) return Fail(error, "import directory cut short");
      const uint32_t nameRva = r.U32(at + 12);
      // A descriptor without a name ends the list.
      if (nameRva == 0) break;
      std::string name;
      if (!ReadName(r, sections, nameRva, &name)) return Fail(error, "bad import name");
      out->imports.push_back(name);
    }
  }
  return true;
}
