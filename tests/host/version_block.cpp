/*
 * Parses a version block into a tree of nodes by recursion and offers lookup by key and plain text
 * for the values. ParseVersionBlock starts ParseNode at offset 0, and each node hands its own end
 * down as the limit for its children. Offsets count from the start of the block, and so does the
 * four-byte alignment.
 */
#include "version_block.h"

namespace {

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
size_t Align4(size_t n) { return (n + 3) & ~size_t(3); }

// One node at bytes[at, end): length, value length, type, key, value, children.
bool ParseNode(const uint8_t* bytes, size_t at, size_t end, VersionNode* node, size_t* next) {
  // Relies on at <= end, which the loop over the children keeps.
  if (end - at < 6) return false;
  const size_t length = U16(bytes + at), valueLength = U16(bytes + at + 2);
  node->isText = U16(bytes + at + 4) == 1;
  if (length < 6 || length > end - at) return false;
  const size_t stop = at + length;
  size_t p = at + 6;
  node->key.clear();
  for (;; p += 2) {
    if (p + 2 > stop) return false;
    const uint16_t c = U16(bytes + p);
    if (c == 0) break;
    node->key.push_back(c < 0x80 ? char(c) : '?');
  }
  p = Align4(p + 2);
  // Text lengths count 16-bit units: 4 means 8 bytes.
  const size_t valueBytes = node->isText ? 2 * valueLength : valueLength;
  // p is tested first so that stop - p cannot wrap.
  if (p > stop || valueBytes > stop - p) return false;
  node->value.assign(bytes + p, bytes + p + valueBytes);
  p = Align4(p + valueBytes);
  node->children.clear();
  while (p < stop) {
    VersionNode child;
    size_t after;
    if (!ParseNode(bytes, p, stop, &child, &after)) return false;
    node->children.push_back(child);
    // Padding may carry p past stop, which simply ends the loop.
    p = Align4(after);
  }
  *next = stop;
  return true;
}

}  // namespace

std::string VersionNode::Text() const {
  std::string s;
  // An odd last byte is ignored.
  for (size_t i = 0; i + 1 < value.size(); i += 2) {
    const uint16_t c = U16(value.data() + i);
    if (c == 0) break;
    s.push_back(c < 0x80 ? char(c) : '?');
  }
  return s;
}

const VersionNode* VersionNode::Child(const std::string& k) const {
  for (const VersionNode& c : children)
    if (c.key == k) return &c;
  return nullptr;
}

bool ParseVersionBlock(const uint8_t* bytes, size_t size, VersionNode* root) {
  size_t next;
  return bytes && ParseNode(bytes, 0, size, root, &next);
}
