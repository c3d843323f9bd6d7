/*
 * Checks the conversions between a stored setting and what the dialog shows for it, in both
 * directions. Open chains the two steps for numeric rows: ShownNumber turns the stored float into
 * a number, and ApplyFieldNumber turns that number back into a setting, clamping it and asking for
 * a rewrite if it is out of range. The gamma row shows text and a slider position instead, so it
 * has tests of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "setting_control.h"
#include "tovric_dialog_rows.h"

namespace {

// Finds a row by the record member it edits, so the tests do not depend on the table's order.
// Without a match the test is marked failed, and the first row is returned so that the reference
// stays valid.
const SettingControl& Row(float ParameterRecord::*field) {
  for (const SettingControl& row : SettingControls)
    if (row.field == field) return row;
  ADD_FAILURE() << "no row";
  return SettingControls[0];
}

// What opening the dialog does to a stored numeric setting: the number
// shown, then the field's change handling on it.
struct Opened {
  int32 shown;
  FieldNumber field;
};
Opened Open(const SettingControl& row, float stored) {
  const int32 shown = ShownNumber(row, stored);
  return {shown, ApplyFieldNumber(row, shown)};
}

// The next float towards -1. Opening 0.2f shows 20, and applying 20 gives the float just below
// 0.2f, so opening the dialog can shift a setting by one float step.
float Below(float v) { return std::nextafter(v, -1.0f); }

TEST(SettingControls, DefaultsOpenAsWholePositions) {
  const struct {
    float ParameterRecord::*field;
    float stored;
    int32 shown;
    float after;
  } cases[] = {
      {&ParameterRecord::luminosity, 0.2f, 20, Below(0.2f)},
      {&ParameterRecord::saturation, 0.5f, 25, 0.5f},
      {&ParameterRecord::strength, 0.8f, 80, Below(0.8f)},
      {&ParameterRecord::radius, 0.2f, 20, Below(0.2f)},
      {&ParameterRecord::adaptation, 0.4f, 40, Below(0.4f)},
      {&ParameterRecord::contrast, 0.0f, 0, 0.0f},
      {&ParameterRecord::highlights, 0.0f, 0, 0.0f},
      {&ParameterRecord::shadows, 0.0f, 0, 0.0f},
      {&ParameterRecord::midtones, 0.0f, 0, 0.0f},
  };
  for (const auto& c : cases) {
    const Opened o = Open(Row(c.field), c.stored);
    EXPECT_EQ(o.shown, c.shown) << c.stored;
    EXPECT_FALSE(o.field.rewrite);
    EXPECT_EQ(o.field.number, c.shown);
    EXPECT_EQ(o.field.setting, c.after) << c.stored;
  }
}

TEST(SettingControls, EveryPositionReopensUnchanged) {
  for (const SettingControl& row : SettingControls) {
    if (ShowsGammaText(row)) continue;
    for (int32 p = row.minimum; p <= row.maximum; ++p) {
      const float setting = SettingFromNumber(row, p);
      Opened o = Open(row, setting);
      if (o.field.rewrite) {
        // Range ends show one more for a moment and come back clamped.
        ASSERT_TRUE(p == row.minimum || p == row.maximum) << p;
        EXPECT_EQ(std::abs(o.shown), 101);
        // Applying the clamped number again has to give the same setting, so a rewritten field
        // settles at once.
        EXPECT_EQ(ApplyFieldNumber(row, o.field.number).setting, setting);
      } else {
        EXPECT_EQ(o.shown, p);
      }
      ASSERT_EQ(o.field.number, p) << row.valueField << " at " << p;
      ASSERT_EQ(o.field.setting, setting) << row.valueField << " at " << p;
    }
  }
}

TEST(SettingControls, StoredValuesOffThePositions) {
  // Values between positions go to the nearest one: 0.555 is 55.5 hundredths and becomes 56.
  // Saturation moves in steps of 0.02, so 1.2 is position 60. NaN ends at 0, and 1e30, far beyond
  // int32, at the upper end.
  const struct {
    float ParameterRecord::*field;
    float stored;
    int32 number;
    float after;
  } cases[] = {
      {&ParameterRecord::luminosity, 0.555f, 56, 56 * 0.01f},
      {&ParameterRecord::luminosity, 1.5f, 100, 1.0f},
      {&ParameterRecord::luminosity, -7.0f, -100, -1.0f},
      {&ParameterRecord::strength, -0.3f, 0, 0.0f},
      {&ParameterRecord::saturation, 1.2f, 60, 60 * 0.02f},
      {&ParameterRecord::saturation, 2.0f, 100, 2.0f},
      {&ParameterRecord::contrast, std::numeric_limits<float>::quiet_NaN(), 0, 0.0f},
      {&ParameterRecord::contrast, 1e30f, 100, 1.0f},
  };
  for (const auto& c : cases) {
    const Opened o = Open(Row(c.field), c.stored);
    EXPECT_EQ(o.field.number, c.number) << c.stored;
    EXPECT_EQ(o.field.setting, c.after) << c.stored;
  }
}

TEST(SettingControls, NumbersOutsideTheRangeAreClamped) {
  const SettingControl& saturation = Row(&ParameterRecord::saturation);
  const FieldNumber high = ApplyFieldNumber(saturation, 150);
  EXPECT_TRUE(high.rewrite);
  EXPECT_EQ(high.number, 100);
  EXPECT_EQ(high.setting, 2.0f);
  const FieldNumber low = ApplyFieldNumber(saturation, -5);
  EXPECT_TRUE(low.rewrite);
  EXPECT_EQ(low.number, 0);
  EXPECT_EQ(low.setting, 0.0f);
}

TEST(GammaText, FirstFourCharactersOfTheFixedForm) {
  // The two-decimal form is cut, not rounded, to four characters: 10.00 becomes "10.0" and 123.00
  // becomes "123.". The slider position is 100 times the gamma.
  const struct {
    float gamma;
    const char* text;
    int32 position;
  } cases[] = {{1.0f, "1.00", 100}, {2.5f, "2.50", 250}, {10.0f, "10.0", 1000},
               {0.05f, "0.05", 5},  {0.0f, "0.00", 0},   {123.0f, "123.", 12300},
               {-0.5f, "-0.5", -50}};
  for (const auto& c : cases) {
    EXPECT_STREQ(FormatGammaText(c.gamma).text, c.text) << c.gamma;
    EXPECT_EQ(GammaSliderPosition(c.gamma), c.position) << c.gamma;
  }
  EXPECT_EQ(GammaSliderPosition(std::numeric_limits<float>::quiet_NaN()), 0);
  // 1e30 x 100 does not fit an int32, so the position has to stop at the largest value.
  EXPECT_EQ(GammaSliderPosition(1e30f), std::numeric_limits<int32>::max());
}

TEST(GammaText, EveryPositionReopensAtItself) {
  const SettingControl& gamma = Row(&ParameterRecord::gamma);
  ASSERT_TRUE(ShowsGammaText(gamma));
  // Most hundredths have no exact float, so this holds only if the way back lands on the same
  // whole number.
  for (int32 p = gamma.minimum; p <= gamma.maximum; ++p)
    ASSERT_EQ(GammaSliderPosition(SettingFromNumber(gamma, p)), p);
}

}  // namespace
