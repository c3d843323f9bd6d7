// One row of a settings dialog's table: a ParameterRecord field bound to a
// read-only value field and a slider, and the arithmetic between the
// slider's whole positions, the numbers shown and the stored settings.
#pragma once

#include "parameter_record.h"

struct SettingControl {
  float ParameterRecord::*field;
  int32 valueField;     // control id
  int32 slider;         // control id
  int32 minimum;        // slider range
  int32 maximum;
  int32 page;
  int32 provisional;    // slider position before the stored setting is shown
  float scale;          // the setting of one slider position
  float displayFactor;  // stored setting x factor = number shown at opening;
                        // 0: the row shows the gamma text and has no change
                        // handling
  float boundBelow;     // stored for a number below the range
  float boundAbove;     // stored for a number above the range
};

inline bool ShowsGammaText(const SettingControl& row) { return row.displayFactor == 0.0f; }

// n x scale, rounded once to single precision.
float SettingFromNumber(const SettingControl& row, int32 n);

// The number a value field shows for a stored setting when the dialog
// opens: setting x display factor, truncated toward zero. A stored value
// that is no number shows 0, one beyond the int32 range the nearest end.
int32 ShownNumber(const SettingControl& row, float setting);

// What a number typed or written into a value field does: outside the
// range it is clamped to the range end, the field is rewritten with it and
// the setting receives the bound; inside, the setting becomes n x scale.
struct FieldNumber {
  int32 number;     // the slider position that follows
  float setting;
  bool rewrite;     // the field must be rewritten with `number`
};
FieldNumber ApplyFieldNumber(const SettingControl& row, int32 n);

// Gamma as the dialog shows it: the first four characters of its "%f" form
// (1.0 gives "1.00", 2.5 "2.50", 10 "10.0", 0.05 "0.05").
struct GammaText {
  char text[5];
};
GammaText FormatGammaText(float gamma);

// The slider position nearest to gamma / 0.01.
int32 GammaSliderPosition(float gamma);
