// The plug-in property list: parsing the raw bytes of a "PIPL" resource into
// its properties and the values a filter host needs from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pitypes.h"

struct PiplProperty {
  size_t offset = 0;   // of the property's vendor code, from the list's start
  OSType vendor = 0;
  OSType key = 0;
  int32 id = 0;
  std::vector<uint8_t> data;
};

struct PiplFilterCase {
  uint8_t inputHandling = 0;
  uint8_t outputHandling = 0;
  uint8_t flags1 = 0;
  uint8_t flags2 = 0;
};

struct Pipl {
  int16 formatVersion = 0;
  int32 listVersion = 0;
  std::vector<PiplProperty> properties;
  size_t parsedBytes = 0;   // header plus every property, as the lengths say

  // Values of the host vendor's properties ('8BIM'), where present.
  bool hasKind = false;
  OSType kind = 0;
  std::string name;
  std::string category;
  bool hasVersion = false;
  int32 version = 0;   // major << 16 | minor
  std::string entryPoint;   // 'wx86'
  std::vector<uint8_t> modes;
  std::string enableInfo;
  bool hasMaxSize = false;
  int32 maxHeight = 0;
  int32 maxWidth = 0;
  std::vector<PiplFilterCase> filterCases;

  const PiplProperty* Find(OSType key) const;
};

constexpr OSType kPiplVendorHost = FourCC("8BIM");
constexpr OSType kPiplKindFilter = FourCC("8BFM");

// Parses a property list; false with a message in *error when the bytes are
// not one (too short, counts or lengths reaching past the end, a string
// without its terminator). Never reads outside [bytes, bytes + size).
bool ParsePipl(const uint8_t* bytes, size_t size, Pipl* out, std::string* error);

// "8BIM" for 0x3842494D; characters outside printable ASCII as '?'.
std::string FourCCText(OSType code);
