// The Pellimar settings dialog of the built plug-in as the host's user meets
// it: opening on stored settings, the sliders and value fields, the preview
// it paints for each depth, a refused preview request, and OK and Cancel.
#include <windows.h>

#include <cmath>
#include <cstring>
#include <string>

#include "buffer_suite.h"
#include "display_pixels.h"
#include "histogram_shown.h"
#include "pellimar_expected.h"
#include "plugin_session.h"
#include "screen_checks.h"

namespace {

// A script passed to Start drives the open dialog and ends with a click on OK or Cancel; the value
// Start returns is the plug-in's result.
class PellimarDialog : public PluginSession {};

TEST_F(PellimarDialog, OpensWithTheDefaults) {
  NewHost(160, 120);
  ParameterRecord during{};
  const int16 result = Start([&](DialogDriver& d) {
    const struct {
      int edit, slider;
      const char* text;
      int position, minimum, maximum;
    } rows[] = {
        {kLuminosityEdit, kLuminositySlider, "0", 0, -10, 10},
        {kSaturationEdit, kSaturationSlider, "50", 50, 0, 100},
        {kContrastEdit, kContrastSlider, "0", 0, -100, 100},
        {kHighlightsEdit, kHighlightsSlider, "0", 0, -100, 100},
        {kShadowsEdit, kShadowsSlider, "0", 0, -100, 100},
        {kMidtonesEdit, kMidtonesSlider, "0", 0, -100, 100},
        {kGammaEdit, kGammaSlider, "1.00", 100, 0, 1000},
    };
    for (const auto& row : rows) {
      EXPECT_EQ(d.Text(row.edit), row.text) << row.edit;
      EXPECT_EQ(d.SliderPosition(row.slider), row.position) << row.slider;
      EXPECT_EQ(d.SliderMinimum(row.slider), row.minimum) << row.slider;
      EXPECT_EQ(d.SliderMaximum(row.slider), row.maximum) << row.slider;
    }
    // The dialog opens on the processed image, so the button offers the other view.
    EXPECT_EQ(d.Text(kSeeBeforeAfter), "See Before");
    EXPECT_EQ(d.Item(kProgressBar), nullptr);
    // Copied while the dialog is still open: Cancel restores the earlier settings apart from
    // gamma, so a read after Start would not show what opening stored.
    during = Settings();
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(result, userCanceledErr);
  EXPECT_EQ(during.luminosity, 0.0f);
  EXPECT_EQ(during.saturation, 1.0f);   // 50 x 0.02 in single precision
  EXPECT_EQ(during.contrast, 0.0f);
  EXPECT_EQ(during.gamma, 1.0f);
}

TEST_F(PellimarDialog, ReopensStoredSettings) {
  const struct {
    const char* name;
    float ParameterRecord::*field;
    float stored;
    int edit, slider;
    const char* text;
    int position;
    float after;
  } cases[] = {
      {"luminosity 3", &ParameterRecord::luminosity, 3.0f, kLuminosityEdit, kLuminositySlider, "3", 3,
       3.0f},
      {"luminosity -10", &ParameterRecord::luminosity, -10.0f, kLuminosityEdit, kLuminositySlider,
       "-10", -10, -10.0f},
      {"saturation at 60", &ParameterRecord::saturation, 60 * 0.02f, kSaturationEdit,
       kSaturationSlider, "60", 60, 60 * 0.02f},
      // Shows 101 for a moment; the field's clamp keeps the value.
      {"saturation 2.0", &ParameterRecord::saturation, 2.0f, kSaturationEdit, kSaturationSlider, "100",
       100, 2.0f},
      {"contrast 1.0", &ParameterRecord::contrast, 1.0f, kContrastEdit, kContrastSlider, "100", 100,
       1.0f},
      {"gamma 2.5", &ParameterRecord::gamma, 2.5f, kGammaEdit, kGammaSlider, "2.50", 250, 2.5f},
      {"gamma 10", &ParameterRecord::gamma, 10.0f, kGammaEdit, kGammaSlider, "10.0", 1000, 10.0f},
      {"gamma 0.05", &ParameterRecord::gamma, 0.05f, kGammaEdit, kGammaSlider, "0.05", 5, 0.05f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewHost(64, 48);
    // Written before Start, so opening has to turn the stored value back into a position: 60 *
    // 0.02f must come out as 60, and gamma 0.05 as 5.
    Settings().*c.field = c.stored;
    // No case expects -99, so a script that never reaches its read fails the check after Start.
    float after = -99.0f;
    Start([&](DialogDriver& d) {
      SCOPED_TRACE(c.name);   // the script runs on the driver's thread
      EXPECT_EQ(d.Text(c.edit), c.text);
      EXPECT_EQ(d.SliderPosition(c.slider), c.position);
      after = Settings().*c.field;
      d.Click(IDCANCEL);
    });
    EXPECT_EQ(after, c.after);
  }
}

TEST_F(PellimarDialog, FieldNumbersOutsideTheRangeAreClamped) {
  NewHost(64, 48);
  Start([&](DialogDriver& d) {
    const struct {
      const char* name;
      int edit, slider;
      float ParameterRecord::*field;
      int typed;
      const char* text;
      int position;
      float stored;
    } cases[] = {
        {"saturation 150", kSaturationEdit, kSaturationSlider, &ParameterRecord::saturation, 150,
         "100", 100, 2.0f},
        {"saturation -5", kSaturationEdit, kSaturationSlider, &ParameterRecord::saturation, -5, "0",
         0, 0.0f},
        {"luminosity 12", kLuminosityEdit, kLuminositySlider, &ParameterRecord::luminosity, 12, "10",
         10, 10.0f},
        {"contrast 37", kContrastEdit, kContrastSlider, &ParameterRecord::contrast, 37, "37", 37,
         37 * 0.01f},
    };
    const int calls = Advances().calls;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      // TRUE writes the number as signed, so UINT(-5) appears as -5. Changing an edit control's
      // text notifies the dialog as typing does, which runs the clamp: 150 for saturation becomes
      // 100, and 100 x 0.02 stores 2.0.
      SetDlgItemInt(d.dialog(), c.edit, UINT(c.typed), TRUE);
      EXPECT_EQ(d.Text(c.edit), c.text);
      EXPECT_EQ(d.SliderPosition(c.slider), c.position);
      EXPECT_EQ(Settings().*c.field, c.stored);
    }
    EXPECT_EQ(Advances().calls, calls);   // a field change recomputes nothing
    d.Click(IDCANCEL);
  });
}

TEST_F(PellimarDialog, SlidersRecomputeOnlyWhenReleased) {
  NewHost(160, 120);
  Start([&](DialogDriver& d) {
    const int before = Advances().calls;
    // The callback runs at positions on the way, before the release: text and setting must already
    // follow the slider there while the request count stands still.
    d.DragSlider(kSaturationSlider, 70, [&](int p) {
      EXPECT_EQ(d.Text(kSaturationEdit), std::to_string(p));
      EXPECT_EQ(Settings().saturation, p * 0.02f);
      EXPECT_EQ(Advances().calls, before) << "recomputed while dragging, at " << p;
    });
    EXPECT_EQ(Advances().calls, before + 3);   // one request per plane, once

    d.DragSlider(kLuminositySlider, -4, [&](int p) {
      EXPECT_EQ(d.Text(kLuminosityEdit), std::to_string(p));
      EXPECT_EQ(Settings().luminosity, float(p));
    });
    EXPECT_EQ(Advances().calls, before + 6);

    // Gluing p onto "0." gives the right text only for two-digit positions, such as those between
    // the default 100 and 95; position 5 would show 0.05.
    d.DragSlider(kGammaSlider, 95, [&](int p) {
      EXPECT_EQ(d.Text(kGammaEdit), "0." + std::to_string(p));
      EXPECT_EQ(Settings().gamma, p * 0.01f);
    });
    // Moved but not released, so this step adds no requests: the total below is three for each of
    // the three drags.
    d.MoveSlider(kGammaSlider, 100);
    EXPECT_EQ(d.Text(kGammaEdit), "1.00");
    EXPECT_EQ(Settings().gamma, 1.0f);
    EXPECT_EQ(Advances().calls, before + 9);
    d.Click(IDCANCEL);
  });
}

// A 32-bit picture with what the preview must treat apart: samples above
// white, not-a-number and negative samples, and a grey of 0.5.
void FillWithSpecialFloats(HostImage& image) {
  // Both sizes must be at least 2, because a and b divide by w - 1 and h - 1.
  const int32 w = image.width(), h = image.height();
  for (int32 v = 0; v < h; ++v)
    for (int32 x = 0; x < w; ++x) {
      const double a = double(x) / (w - 1), b = double(v) / (h - 1);
      double rgb[3];
      // Integer division cuts the width into four bands: at w = 160, x = 39 gives 0 and x = 40
      // gives 1. In the first band a then stays below 0.25, so the samples above white come from
      // green, where b passes 2/3.
      switch (4 * x / w) {
        case 0: rgb[0] = 1.5 * a; rgb[1] = 1.5 * b; rgb[2] = 0.75 * (a + b); break;
        case 1: rgb[0] = std::nan(""); rgb[1] = b; rgb[2] = a; break;
        case 2: rgb[0] = -a; rgb[1] = -b; rgb[2] = 0.25; break;
        default: rgb[0] = rgb[1] = rgb[2] = 0.5;
      }
      for (int p = 0; p < 3; ++p) image.SetSample(v, x, p, rgb[p]);
    }
}

TEST_F(PellimarDialog, PaintsThePreviewItComputes) {
  const struct {
    int32 depth;
    bool processed;
  } cases[] = {{8, true}, {16, true}, {32, true}, {8, false}, {16, false}, {32, false}};
  for (const auto& c : cases) {
    const std::string name =
        std::to_string(c.depth) + "-bit, " + (c.processed ? "processed" : "unprocessed");
    SCOPED_TRACE(name);
    NewHost(160, 120, c.depth, c.depth == 32 ? FillWithSpecialFloats : nullptr);
    Settings().luminosity = 1.0f;
    // Position times scale is the form that opening leaves as it is; a value between positions,
    // such as 0.555, would be rewritten to that of a whole position.
    Settings().saturation = 70 * 0.02f;
    Settings().contrast = 20 * 0.01f;
    Settings().shadows = -10 * 0.01f;
    Settings().midtones = 5 * 0.01f;
    Settings().gamma = 1.3f;
    Start([&](DialogDriver& d) {
      SCOPED_TRACE(name);
      if (!c.processed) d.Click(kSeeBeforeAfter);
      d.Settle();
      // 16-bit images too are previewed through the 8-bit operator.
      const PellimarExpected e =
          ComputePellimarPreview(Image(), PreviewDivisor(), Settings(), c.processed);
      // Preview and histogram are checked on the same capture, and the expected values come from
      // Settings() as the open dialog holds them, not from the numbers written above.
      const WindowPixels screen = d.Capture();
      EXPECT_TRUE(PreviewShown(screen, PreviewOrigin(d, kPreviewFrame), e.preview));
      EXPECT_TRUE(HistogramShown(screen, d.ItemRect(kHistogramFrame), e.histogram));
      d.Click(IDCANCEL);
    });
  }
}

TEST_F(PellimarDialog, RefusedFloatRequestStopsThePreviewNotTheDialog) {
  NewHost(160, 120, 32);
  const std::vector<uint8> pixels = Image().pixels();
  const int16 result = Start([&](DialogDriver& d) {
    d.Settle();
    const POINT origin = PreviewOrigin(d, kPreviewFrame);
    EXPECT_EQ(d.Capture().At(origin.x - 2, origin.y - 2), kBlack);   // the outline
    const size_t painted = DisplayPixelsLog().size();
    // The next refresh loads the three planes, then its own float request
    // is refused.
    Advances().failAt = Advances().calls + 4;
    d.MoveSlider(kContrastSlider, 10);
    d.ReleaseSlider(kContrastSlider);
    // Equal counts mean that the refused request was the last one: with 7 calls before, the planes
    // take 8 to 10, 11 is refused, and nothing is retried.
    EXPECT_EQ(Advances().calls, Advances().failAt);

    // Nothing is requested or painted from now on; the controls still work.
    const int calls = Advances().calls;
    d.MoveSlider(kContrastSlider, 20);
    d.ReleaseSlider(kContrastSlider);
    d.Click(kSeeBeforeAfter);
    d.ChooseComboEntry(kPreviewSizeCombo, 2);   // erases the old preview
    d.Repaint();
    EXPECT_EQ(Advances().calls, calls);
    EXPECT_EQ(DisplayPixelsLog().size(), painted);
    // The probe uses the old origin; without the erasing size change above, the outline painted
    // before the refusal could still be there and the check would prove nothing.
    EXPECT_NE(d.Capture().At(origin.x - 2, origin.y - 2), kBlack);   // no outline either
    EXPECT_EQ(d.Text(kContrastEdit), "20");
    EXPECT_EQ(Settings().contrast, 20 * 0.01f);
    // One host buffer stays allocated while the dialog is open, so the refusal must neither drop
    // it nor leave a second one; after Start it has to be gone.
    EXPECT_EQ(HostBufferCounts().outstanding, 1);
    d.Click(IDOK);
  });
  // The refused preview request does not become the result: OK still runs the filter, and the
  // pixels must differ from the copy taken at the start.
  EXPECT_EQ(result, noErr);
  EXPECT_EQ(HostBufferCounts().outstanding, 0);
  EXPECT_NE(Image().pixels(), pixels);
}

TEST_F(PellimarDialog, OkFiltersWithTheDialogsSettings) {
  NewHost(96, 64);
  // The plug-in filters the image in place, so the input for the expected result has to be copied
  // first.
  const HostImage before = Image();
  ParameterRecord accepted{};
  const int16 result = Start([&](DialogDriver& d) {
    d.MoveSlider(kLuminositySlider, 2);
    d.MoveSlider(kSaturationSlider, 70);
    d.MoveSlider(kContrastSlider, 30);
    d.MoveSlider(kShadowsSlider, -20);
    d.MoveSlider(kGammaSlider, 150);
    d.ReleaseSlider(kGammaSlider);
    // Taken before OK, so the byte comparison below also catches a field that closing the dialog
    // alters, even one that no slider here moved.
    accepted = Settings();
    d.Click(IDOK);
  });
  EXPECT_EQ(result, noErr);
  EXPECT_EQ(HostBufferCounts().outstanding, 0);
  EXPECT_EQ(accepted.luminosity, 2.0f);
  EXPECT_EQ(accepted.saturation, 70 * 0.02f);
  EXPECT_EQ(accepted.contrast, 30 * 0.01f);
  EXPECT_EQ(accepted.shadows, -20 * 0.01f);
  EXPECT_EQ(accepted.gamma, 150 * 0.01f);
  EXPECT_EQ(std::memcmp(&Settings(), &accepted, sizeof accepted), 0);
  EXPECT_TRUE(Image().pixels() == PellimarFiltered(before, accepted));
}

TEST_F(PellimarDialog, CancelKeepsGammaAndRestoresTheRest) {
  NewHost(64, 48);
  Settings().luminosity = 3.0f;
  Settings().saturation = 0.555f;   // opening rewrites it as a whole position
  // Copied before the dialog opens, so it holds 0.555 and not the rewritten position value: Cancel
  // must bring back the original bits.
  ParameterRecord expected = Settings();
  expected.gamma = 2.0f;
  const std::vector<uint8> pixels = Image().pixels();
  const int16 result = Start([&](DialogDriver& d) {
    // 0.555 / 0.02 is 27.75, shown as 28.
    EXPECT_EQ(d.Text(kSaturationEdit), "28");
    // Gamma is the one field Cancel keeps: position 200 stores 2.0, which matches the override in
    // expected, while the contrast move must be undone.
    d.MoveSlider(kGammaSlider, 200);
    d.ReleaseSlider(kGammaSlider);
    d.MoveSlider(kContrastSlider, 40);
    d.ReleaseSlider(kContrastSlider);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(result, userCanceledErr);
  EXPECT_EQ(std::memcmp(&Settings(), &expected, sizeof expected), 0);
  EXPECT_EQ(Settings().gamma, 2.0f);
  EXPECT_EQ(Image().pixels(), pixels);
  EXPECT_EQ(HostBufferCounts().outstanding, 0);

  // The next start on the same handle opens with that gamma.
  Start([&](DialogDriver& d) {
    EXPECT_EQ(d.Text(kGammaEdit), "2.00");
    EXPECT_EQ(d.SliderPosition(kGammaSlider), 200);
    d.Click(IDCANCEL);
  });
}

}  // namespace
