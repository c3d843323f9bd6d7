// The Windows version block of a module, parsed from its resource bytes so
// that the order of the keys can be checked, not only their values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct VersionNode {
  std::string key;
  bool isText = false;
  std::vector<uint8_t> value;   // raw value bytes
  std::vector<VersionNode> children;

  std::string Text() const;     // a text value without its terminator
  const VersionNode* Child(const std::string& key) const;
};

// The block's root ("VS_VERSION_INFO"); false when the bytes do not nest.
bool ParseVersionBlock(const uint8_t* bytes, size_t size, VersionNode* root);
