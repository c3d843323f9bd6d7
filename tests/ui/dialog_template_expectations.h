// What the plug-ins' dialog resources must hold, checked against parsed
// template bytes (natively on the generated files, under Wine on the
// resources of the built plug-ins).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_template_reader.h"

namespace dialog_template {

// Class ordinals that templates use in place of a name for the predefined window classes; the
// reader stores the same numbers in classOrdinal.
constexpr uint16_t kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kComboBox = 0x85;
// Complete style words, compared bit for bit. The two hidden ones lack 0x10000000 (WS_VISIBLE),
// which the other styles here carry, so a control that became visible in the resource fails the
// comparison.
constexpr uint32_t kDefaultButton = 0x50014001, kPushButton = 0x50014000, kLabel = 0x50020000,
                   kValueField = 0x50010882, kHiddenFrame = 0x40020001, kGroupBox = 0x50000007,
                   kHiddenBox = 0x40820000, kCombo = 0x50210002, kSlider = 0x50010018,
                   kProgress = 0x50800000;
constexpr uint32_t T = 0x20;   // WS_EX_TRANSPARENT

// One row of an expected dialog. Rows are matched to parsed controls by position, not by id,
// because the labels share the id -1.
struct ExpectedControl {
  int32_t id;
  uint16_t ordinal;        // 0: named class
  // Compared with a std::string, so it must not be null, even in rows that give an ordinal.
  const char* className;
  uint32_t style;
  int16_t x, y, cx, cy;
  const char* text;
  uint32_t exStyle;
};

// Each macro fills two fields at once, the ordinal 0 and the class name. Both are undefined after
// the tables, so including files do not see them.
#define TRACKBAR 0, "msctls_trackbar32"
#define PROGRESS 0, "msctls_progress32"

// Row order is the order in which Windows creates the controls, and so their tab order: reordering
// rows needs the same change in the template. Positions pair sliders with fields: slider 28 at y
// 57 sits under field 8 at y 45, slider 34 at y 246 under field 13 at y 232.
inline const std::vector<ExpectedControl>& TovricControls() {
  static const std::vector<ExpectedControl> c = {
      {1, kButton, "", kDefaultButton, 8, 385, 44, 18, "&OK", 0},
      {2, kButton, "", kPushButton, 108, 385, 44, 18, "&Cancel", 0},
      {3, kButton, "", kPushButton, 58, 385, 44, 18, "See Before", 0},
      {-1, kStatic, "", kLabel, 17, 45, 66, 12, "Luminosity ", 0},
      {-1, kStatic, "", kLabel, 17, 71, 66, 12, "Saturation ", 0},
      {-1, kStatic, "", kLabel, 17, 179, 66, 12, "Contrast ", 0},
      {-1, kStatic, "", kLabel, 17, 206, 66, 12, "Highlights ", 0},
      {-1, kStatic, "", kLabel, 17, 233, 66, 12, "Shadows ", 0},
      {-1, kStatic, "", kLabel, 17, 260, 66, 12, "Midtones ", 0},
      {-1, kStatic, "", kLabel, 17, 99, 66, 12, "Strength ", 0},
      {-1, kStatic, "", kLabel, 17, 151, 66, 12, "Adaptation ", 0},
      {-1, kStatic, "", kLabel, 17, 126, 66, 12, "Radius ", 0},
      {8, kEdit, "", kValueField, 113, 45, 31, 13, "", 0},
      {9, kEdit, "", kValueField, 113, 71, 31, 13, "", 0},
      {11, kEdit, "", kValueField, 113, 178, 31, 13, "", 0},
      {12, kEdit, "", kValueField, 113, 205, 31, 13, "", 0},
      {13, kEdit, "", kValueField, 113, 232, 31, 13, "", 0},
      {14, kEdit, "", kValueField, 113, 259, 31, 13, "", 0},
      {10, kEdit, "", kValueField, 113, 98, 31, 13, "", 0},
      {15, kEdit, "", kValueField, 113, 151, 31, 13, "", 0},
      {16, kEdit, "", kValueField, 113, 124, 31, 13, "", 0},
      {52, kStatic, "", kHiddenFrame, 167, 28, 355, 319, "", 0},
      {-1, kStatic, "", kLabel, 158, 3, 50, 8, "Preview", T},
      {-1, kButton, "", kGroupBox, 8, 3, 144, 288, "Settings", 0},
      {100, kComboBox, "", kCombo, 463, 3, 68, 92, "", 0},
      {-1, kStatic, "", kLabel, 410, 3, 50, 8, "Preview Size:", T},
      {99, kStatic, "", kHiddenBox, 9, 299, 142, 78, "", T},
      {28, TRACKBAR, kSlider, 11, 57, 139, 11, "", T},
      {29, TRACKBAR, kSlider, 11, 85, 139, 11, "", T},
      {30, TRACKBAR, kSlider, 11, 112, 139, 11, "", T},
      {31, TRACKBAR, kSlider, 11, 165, 139, 11, "", T},
      {32, TRACKBAR, kSlider, 11, 192, 139, 11, "", T},
      {33, TRACKBAR, kSlider, 11, 218, 139, 11, "", T},
      {34, TRACKBAR, kSlider, 11, 246, 139, 11, "", T},
      {35, TRACKBAR, kSlider, 11, 273, 139, 11, "", T},
      {36, TRACKBAR, kSlider, 11, 139, 139, 11, "", T},
      {201, PROGRESS, kProgress, 211, 3, 181, 12, "", 0},
      {-1, kStatic, "", kLabel, 17, 20, 66, 12, "Gamma", 0},
      {17, kEdit, "", kValueField, 113, 20, 31, 13, "", 0},
      {37, TRACKBAR, kSlider, 11, 32, 139, 11, "", T},
  };
  return c;
}

// Ids do not carry over from the Tovric table: field 10 stands beside Gamma here but beside
// Strength there, and slider 34 belongs to Gamma here but to Shadows there. A row copied between
// the tables needs its id checked.
inline const std::vector<ExpectedControl>& PellimarControls() {
  static const std::vector<ExpectedControl> c = {
      {1, kButton, "", kDefaultButton, 9, 327, 44, 18, "&OK", 0},
      {2, kButton, "", kPushButton, 107, 327, 44, 18, "&Cancel", 0},
      {3, kButton, "", kPushButton, 58, 327, 44, 18, "See Before", 0},
      {-1, kStatic, "", kLabel, 17, 50, 66, 12, "Luminosity ", 0},
      {-1, kStatic, "", kLabel, 17, 79, 66, 12, "Saturation ", 0},
      {-1, kStatic, "", kLabel, 17, 110, 66, 12, "Contrast ", 0},
      {-1, kStatic, "", kLabel, 17, 140, 66, 12, "Highlights ", 0},
      {-1, kStatic, "", kLabel, 17, 171, 66, 12, "Shadows ", 0},
      {-1, kStatic, "", kLabel, 17, 200, 66, 12, "Midtones ", 0},
      {8, kEdit, "", kValueField, 114, 50, 31, 13, "", 0},
      {9, kEdit, "", kValueField, 114, 79, 31, 13, "", 0},
      {11, kEdit, "", kValueField, 114, 109, 31, 13, "", 0},
      {12, kEdit, "", kValueField, 114, 140, 31, 13, "", 0},
      {13, kEdit, "", kValueField, 114, 169, 31, 13, "", 0},
      {14, kEdit, "", kValueField, 114, 200, 31, 13, "", 0},
      {52, kStatic, "", kHiddenFrame, 167, 28, 355, 319, "", 0},
      {-1, kStatic, "", kLabel, 158, 3, 78, 8, "Preview", T},
      {-1, kButton, "", kGroupBox, 9, 3, 144, 229, "Settings", 0},
      {-1, kStatic, "", kLabel, 410, 3, 50, 8, "Preview Size:", T},
      {99, kStatic, "", kHiddenBox, 9, 241, 142, 78, "", T},
      {100, kComboBox, "", kCombo, 463, 3, 68, 92, "", 0},
      {28, TRACKBAR, kSlider, 11, 63, 139, 11, "", T},
      {29, TRACKBAR, kSlider, 11, 92, 139, 11, "", T},
      {30, TRACKBAR, kSlider, 11, 122, 139, 11, "", T},
      {31, TRACKBAR, kSlider, 11, 153, 139, 11, "", T},
      {32, TRACKBAR, kSlider, 11, 183, 139, 11, "", T},
      {33, TRACKBAR, kSlider, 11, 213, 139, 11, "", T},
      {-1, kStatic, "", kLabel, 17, 22, 66, 12, "Gamma", 0},
      {10, kEdit, "", kValueField, 114, 22, 31, 13, "", 0},
      {34, TRACKBAR, kSlider, 11, 35, 139, 11, "", T},
  };
  return c;
}

// The styles are written out because the two buttons match neither button constant: they have
// 0x08000000 (WS_DISABLED) set and WS_VISIBLE clear.
inline const std::vector<ExpectedControl>& AboutControls() {
  static const std::vector<ExpectedControl> c = {
      {1, kButton, "", 0x48010001, 171, 7, 11, 14, "OK", 0},
      {2, kButton, "", 0x48010000, 172, 24, 10, 14, "Cancel", 0},
      {3, kStatic, "", 0x50020000, 16, 7, 148, 83, "Static", 0},
  };
  return c;
}

#undef TRACKBAR
#undef PROGRESS

// The size check is fatal and comes first, since the loop indexes both vectors with one counter.
// The field checks are not fatal, so one run lists all the differing fields.
inline void ExpectControls(const Template& t, const std::vector<ExpectedControl>& expected) {
  ASSERT_EQ(t.controls.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const Control& c = t.controls[i];
    const ExpectedControl& e = expected[i];
    // Adds the row's index to each failure message; the id alone would not tell the labels apart.
    SCOPED_TRACE("control " + std::to_string(i));
    EXPECT_EQ(c.id, e.id);
    EXPECT_EQ(c.classOrdinal, e.ordinal);
    EXPECT_EQ(c.className, e.className);   // the case matters: stored as given
    EXPECT_EQ(c.style, e.style);
    EXPECT_EQ(c.exStyle, e.exStyle);
    EXPECT_EQ(c.helpId, 0u);
    EXPECT_EQ(c.x, e.x);
    EXPECT_EQ(c.y, e.y);
    EXPECT_EQ(c.cx, e.cx);
    EXPECT_EQ(c.cy, e.cy);
    EXPECT_EQ(c.text, e.text);
    EXPECT_EQ(c.extraBytes, 0u);
  }
}

// A settings dialog: DLGTEMPLATEEX, the common header and font.
inline void ExpectSettingsDialog(const std::vector<uint8_t>& bytes, size_t size, int16_t cy,
                                 const char* caption, const std::vector<ExpectedControl>& controls) {
  // Checked before parsing: a file that gave no bytes stops here.
  ASSERT_EQ(bytes.size(), size);
  const Template t = Parse(bytes.data(), bytes.size());
  ASSERT_TRUE(t.ok);
  // Parsing must end exactly at the last byte, so nothing trails the last control, not even
  // alignment padding.
  EXPECT_EQ(t.endOffset, size);
  EXPECT_TRUE(t.extended);
  EXPECT_EQ(t.version, 1);
  EXPECT_EQ(t.helpId, 0u);
  EXPECT_EQ(t.exStyle, 0u);
  // Includes 0x40 (DS_SETFONT); without that bit the parser skips the font fields, and the checks
  // of point size and typeface below would fail.
  EXPECT_EQ(t.style, 0x80C40040u);
  EXPECT_EQ(t.x, 0);
  EXPECT_EQ(t.y, 0);
  EXPECT_EQ(t.cx, 538);
  EXPECT_EQ(t.cy, cy);
  EXPECT_EQ(t.menu, 0);
  EXPECT_EQ(t.windowClass, 0);
  EXPECT_EQ(t.caption, caption);
  EXPECT_EQ(t.pointSize, 8);
  EXPECT_EQ(t.weight, 0);
  EXPECT_EQ(t.italic, 0);
  EXPECT_EQ(t.charset, 0);
  EXPECT_EQ(t.typeface, "Tahoma");
  ExpectControls(t, controls);
}

// The two settings dialogs differ in byte count, height, caption and control table; the remaining
// header fields are common. The caption's leading space is part of the comparison.
inline void ExpectTovricDialog(const std::vector<uint8_t>& bytes) {
  ExpectSettingsDialog(bytes, 2032, 412, " Tovric Operator v1.0", TovricControls());
}

inline void ExpectPellimarDialog(const std::vector<uint8_t>& bytes) {
  ExpectSettingsDialog(bytes, 1528, 358, " Pellimar Operator v1.0", PellimarControls());
}

// The about box is a classic template, so the fields that only the extended form stores are not
// checked. Its 166 bytes are no multiple of 4: the last control is not padded.
inline void ExpectAboutDialog(const std::vector<uint8_t>& bytes) {
  ASSERT_EQ(bytes.size(), 166u);
  const Template t = Parse(bytes.data(), bytes.size());
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(t.endOffset, 166u);
  EXPECT_FALSE(t.extended);
  EXPECT_EQ(t.style, 0x80C000C0u);
  EXPECT_EQ(t.exStyle, 0u);
  EXPECT_EQ(t.cx, 189);
  EXPECT_EQ(t.cy, 120);
  EXPECT_EQ(t.caption, "");
  EXPECT_EQ(t.pointSize, 8);
  EXPECT_EQ(t.typeface, "MS Sans Serif");
  ExpectControls(t, AboutControls());
}

// The about text of a plug-in ("Tovric", "Pellimar").
inline std::string AboutText(const std::string& name) {
  // The text is compared whole, so the space after 1.0.0 counts.
  return name + "...\n\nVersion Release 1.0.0 \nCopyright (c) 2026 Lumavel.\nAll rights reserved.\n\n" +
         name + " Tone Mapping Operator with support for 8/16/32bit.";
}

}  // namespace dialog_template
