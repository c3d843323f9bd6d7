#include "pellimar_dialog_rows.h"

// Value fields and sliders of the PELLIMARDIALOG template.
enum {
  PellimarLuminosityEdit = 8,
  PellimarSaturationEdit = 9,
  PellimarGammaEdit = 10,
  PellimarContrastEdit = 11,
  PellimarHighlightsEdit = 12,
  PellimarShadowsEdit = 13,
  PellimarMidtonesEdit = 14,
  PellimarLuminositySlider = 28,
  PellimarSaturationSlider = 29,
  PellimarContrastSlider = 30,
  PellimarHighlightsSlider = 31,
  PellimarShadowsSlider = 32,
  PellimarMidtonesSlider = 33,
  PellimarGammaSlider = 34,
};

// A position n stores n x scale: the single-precision product of n as a
// float and the float scale. Every position lies in a slider range, far
// inside the integers a float holds exactly, so SettingFromNumber's double
// product rounded once gives the same bits.
//
// The display factor is 1.01 / scale, so every slider position shows as
// itself when the dialog opens again; the range ends of the rows of scale
// 0.02 and 0.01 show one more (101) for a moment and are clamped back with
// the same stored value. Luminosity moves in whole numbers and shows as
// itself everywhere (10 x 1.01 truncates to 10).
const SettingControl PellimarSettingControls[kPellimarSettingControlCount] = {
    {&ParameterRecord::luminosity, PellimarLuminosityEdit, PellimarLuminositySlider, -10, 10, 1, 0, 1.0f, 1.01f, -10.0f, 10.0f},
    {&ParameterRecord::saturation, PellimarSaturationEdit, PellimarSaturationSlider, 0, 100, 5, 50, 0.02f, 50.5f, 0.0f, 2.0f},
    {&ParameterRecord::contrast, PellimarContrastEdit, PellimarContrastSlider, -100, 100, 5, 0, 0.01f, 101.0f, -1.0f, 1.0f},
    {&ParameterRecord::highlights, PellimarHighlightsEdit, PellimarHighlightsSlider, -100, 100, 5, 0, 0.01f, 101.0f, -1.0f, 1.0f},
    {&ParameterRecord::shadows, PellimarShadowsEdit, PellimarShadowsSlider, -100, 100, 5, 0, 0.01f, 101.0f, -1.0f, 1.0f},
    {&ParameterRecord::midtones, PellimarMidtonesEdit, PellimarMidtonesSlider, -100, 100, 5, 0, 0.01f, 101.0f, -1.0f, 1.0f},
    // Gamma shows as text and has no change handling.
    {&ParameterRecord::gamma, PellimarGammaEdit, PellimarGammaSlider, 0, 1000, 5, 100, 0.01f, 0.0f, 0.0f, 0.0f},
};
