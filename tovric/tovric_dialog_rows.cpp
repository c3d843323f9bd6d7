#include "tovric_dialog_rows.h"

// Value fields and sliders of the TOVRICDIALOG template.
enum {
  LuminosityEdit = 8,
  SaturationEdit = 9,
  StrengthEdit = 10,
  ContrastEdit = 11,
  HighlightsEdit = 12,
  ShadowsEdit = 13,
  MidtonesEdit = 14,
  AdaptationEdit = 15,
  RadiusEdit = 16,
  GammaEdit = 17,
  LuminositySlider = 28,
  SaturationSlider = 29,
  StrengthSlider = 30,
  AdaptationSlider = 31,
  ContrastSlider = 32,
  HighlightsSlider = 33,
  ShadowsSlider = 34,
  MidtonesSlider = 35,
  RadiusSlider = 36,
  GammaSlider = 37,
};

// The display factor is 1.01 / scale, so every slider position shows as
// itself when the dialog opens again; the range ends show one more (101)
// for a moment and are clamped back with the same stored value.
const SettingControl SettingControls[kSettingControlCount] = {
    {&ParameterRecord::luminosity, LuminosityEdit, LuminositySlider, -100, 100, 5, 20, 0.01f, 101.0f, -1.0f, 1.0f},
    {&ParameterRecord::saturation, SaturationEdit, SaturationSlider, 0, 100, 5, 50, 0.02f, 50.5f, 0.0f, 2.0f},
    {&ParameterRecord::strength, StrengthEdit, StrengthSlider, 0, 100, 5, 80, 0.01f, 101.0f, 0.0f, 1.0f},
    {&ParameterRecord::radius, RadiusEdit, RadiusSlider, 0, 100, 5, 20, 0.01f, 101.0f, 0.0f, 1.0f},
    {&ParameterRecord::adaptation, AdaptationEdit, AdaptationSlider, 0, 100, 5, 10, 0.01f, 101.0f, 0.0f, 1.0f},
    {&ParameterRecord::contrast, ContrastEdit, ContrastSlider, -100, 100, 5, 0, 0.01f, 101.0f, -1.0f, 1.0f},
    {&ParameterRecord::highlights, HighlightsEdit, HighlightsSlider, -100, 100, 5, 0, 0.01f, 101.0f, -1.0f, 1.0f},
    {&ParameterRecord::shadows, ShadowsEdit, ShadowsSlider, -100, 100, 5, 0, 0.01f, 101.0f, -1.0f, 1.0f},
    {&ParameterRecord::midtones, MidtonesEdit, MidtonesSlider, -100, 100, 5, 0, 0.01f, 101.0f, -1.0f, 1.0f},
    // Gamma shows as text and has no change handling.
    {&ParameterRecord::gamma, GammaEdit, GammaSlider, 0, 1000, 5, 100, 0.01f, 0.0f, 0.0f, 0.0f},
};
