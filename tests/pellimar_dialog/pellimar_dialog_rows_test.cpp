// Pellimar's rows: a setting that a slider position produces opens again on
// the same position with the same stored value, through the row's display
// factor and, at the range ends, the value field's clamp.
#include <gtest/gtest.h>

#include <string>

#include "pellimar_dialog_rows.h"

namespace {

TEST(PellimarSettingControls, EveryPositionReopensUnchanged) {
  for (const SettingControl& row : PellimarSettingControls) {
    // Gamma shows text; every other row shows and takes numbers.
    if (row.field == &ParameterRecord::gamma) {
      EXPECT_TRUE(ShowsGammaText(row));
      continue;
    }
    ASSERT_FALSE(ShowsGammaText(row)) << "slider " << row.slider;
    SCOPED_TRACE("slider " + std::to_string(row.slider));
    int wrong = 0;
    for (int32 n = row.minimum; n <= row.maximum; ++n) {
      const float stored = SettingFromNumber(row, n);
      // The single-precision product of n as a float and the scale.
      const volatile float single = float(n) * row.scale;
      wrong += stored != single;
      // Opening shows the number; out of range, the field's clamp brings it
      // back to the range end with the same stored value.
      const int32 shown = ShownNumber(row, stored);
      const FieldNumber opened = ApplyFieldNumber(row, shown);
      wrong += opened.number != n || opened.setting != stored;
      wrong += opened.rewrite && n != row.minimum && n != row.maximum;
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
