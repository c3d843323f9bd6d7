// Reads dialog templates (classic and extended) and string blocks from
// their resource bytes, for checks of the plug-ins' resources.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace dialog_template {

struct Control {
  uint32_t helpId = 0;
  uint32_t exStyle = 0;
  uint32_t style = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  int32_t id = 0;
  uint16_t classOrdinal = 0;   // 0 when the class is named
  std::string className;
  std::string text;
  uint16_t extraBytes = 0;
};

struct Template {
  bool extended = false;
  uint16_t version = 0;
  uint32_t helpId = 0;
  uint32_t exStyle = 0;
  uint32_t style = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint16_t menu = 0;          // 0: no menu
  uint16_t windowClass = 0;   // 0: the default class
  std::string caption;
  uint16_t pointSize = 0;
  uint16_t weight = 0;
  uint8_t italic = 0;
  uint8_t charset = 0;
  std::string typeface;
  std::vector<Control> controls;
  size_t endOffset = 0;       // where the last control's bytes end
  bool ok = false;
};

// Reads fields in sequence from bytes it does not own, which must outlive it. A read past the end
// returns zero, leaves the offset where it was and clears ok() for good, so Parse can read on and
// test once at the end.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool ok() const { return ok_; }
  size_t offset() const { return at_; }
  // Rounds up to a multiple of 4 counted from the start of the data: 165 becomes 168, and 168
  // stays.
  void Align4() { at_ = (at_ + 3) & ~size_t(3); }
  uint8_t U8() { return Take<uint8_t>(); }
  uint16_t U16() { return Take<uint16_t>(); }
  uint32_t U32() { return Take<uint32_t>(); }
  int16_t I16() { return Take<int16_t>(); }
  // A NUL-terminated UTF-16 string of ASCII characters.
  std::string Text() {
    std::string s;
    // A failed read yields 0, so an unterminated string ends the loop too, with ok() false.
    for (uint16_t c = U16(); ok_ && c != 0; c = U16()) s += c < 128 ? char(c) : '?';
    return s;
  }
  // An ordinal (0xFFFF, n), an empty field (0) or a string.
  void OrdinalOrText(uint16_t* ordinal, std::string* text) {
    *ordinal = 0;
    // Peeked, not consumed: unless it is 0xFFFF, this word is the string's first character, or the
    // terminator of an empty one, and Text() has to read it.
    const uint16_t first = Peek16();
    if (first == 0xFFFF) {
      U16();
      *ordinal = U16();
    } else {
      *text = Text();
    }
  }

 private:
  uint16_t Peek16() {
    uint16_t v = 0;
    if (at_ + 2 <= size_) std::memcpy(&v, data_ + at_, 2);
    return v;
  }
  template <class T>
  T Take() {
    T v{};
    if (at_ + sizeof v > size_) {
      ok_ = false;
      return v;
    }
    std::memcpy(&v, data_ + at_, sizeof v);
    at_ += sizeof v;
    return v;
  }
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
  bool ok_ = true;
};

inline Template Parse(const uint8_t* data, size_t size) {
  Template t;
  Reader r(data, size);
  uint16_t count = 0;
  // An extended template starts with its version and then 0xFFFF, where a classic one has the
  // upper half of its style. The two forms also store style and exStyle in opposite order.
  if (size >= 4 && data[2] == 0xFF && data[3] == 0xFF) {
    t.extended = true;
    t.version = r.U16();
    r.U16();
    t.helpId = r.U32();
    t.exStyle = r.U32();
    t.style = r.U32();
  } else {
    t.style = r.U32();
    t.exStyle = r.U32();
  }
  count = r.U16();
  t.x = r.I16();
  t.y = r.I16();
  t.cx = r.I16();
  t.cy = r.I16();
  std::string ignored;
  r.OrdinalOrText(&t.menu, &ignored);
  r.OrdinalOrText(&t.windowClass, &ignored);
  t.caption = r.Text();
  if (t.style & 0x40) {   // DS_SETFONT
    t.pointSize = r.U16();
    if (t.extended) {
      t.weight = r.U16();
      t.italic = r.U8();
      t.charset = r.U8();
    }
    t.typeface = r.Text();
  }
  for (uint16_t i = 0; i < count && r.ok(); ++i) {
    // Controls start on 4-byte boundaries. Aligning before each one, not after it, leaves
    // endOffset right behind the last byte used.
    r.Align4();
    Control c;
    if (t.extended) {
      c.helpId = r.U32();
      c.exStyle = r.U32();
      c.style = r.U32();
    } else {
      c.style = r.U32();
      c.exStyle = r.U32();
    }
    c.x = r.I16();
    c.y = r.I16();
    c.cx = r.I16();
    c.cy = r.I16();
    // Classic ids have 16 bits; sign extension turns 0xFFFF into -1, the value an extended
    // template gives for 0xFFFFFFFF.
    c.id = t.extended ? int32_t(r.U32()) : int32_t(int16_t(r.U16()));
    r.OrdinalOrText(&c.classOrdinal, &c.className);
    uint16_t textOrdinal = 0;
    r.OrdinalOrText(&textOrdinal, &c.text);
    c.extraBytes = r.U16();
    t.controls.push_back(c);
  }
  t.endOffset = r.offset();
  // Both tests are needed: a control cut short by the end of the data is still pushed, so the
  // count alone could match.
  t.ok = r.ok() && t.controls.size() == count;
  return t;
}

// The sixteen strings of one string-table block (empty ones included).
inline std::vector<std::string> ParseStringBlock(const uint8_t* data, size_t size) {
  std::vector<std::string> out;
  Reader r(data, size);
  for (int i = 0; i < 16 && r.ok(); ++i) {
    const uint16_t n = r.U16();
    std::string s;
    // These strings carry a length and no terminator; the low byte of each UTF-16 unit is kept.
    for (uint16_t k = 0; k < n; ++k) s += char(r.U16());
    out.push_back(s);
  }
  // A truncated block, or one with bytes left over, gives an empty list, so a caller need only
  // check for sixteen strings.
  if (!r.ok() || r.offset() != size) out.clear();
  return out;
}

}  // namespace dialog_template
