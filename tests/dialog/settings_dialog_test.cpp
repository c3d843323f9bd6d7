// The Tovric settings dialog as the host's user meets it: opening, the
// sliders and value fields, the zoom choice, the before/after switch, the
// ways out, and a host request that fails on the way.
#include <windows.h>
#include <commctrl.h>

#include <cmath>
#include <cstring>
#include <string>

#include "buffer_suite.h"
#include "display_pixels.h"
#include "screen_checks.h"
#include "tovric_session.h"

namespace {

class TovricDialog : public TovricSession {};

// Compares each value field and slider with its default, then checks what opening alone wrote into
// the stored parameters.
TEST_F(TovricDialog, OpensWithTheDefaults) {
  NewHost(160, 120);
  ParameterRecord during{};
  const int16 result = Start([&](DialogDriver& d) {
    const struct {
      int edit, slider;
      const char* text;
      int position, minimum, maximum;
    } rows[] = {
        {kLuminosityEdit, kLuminositySlider, "20", 20, -100, 100},
        {kSaturationEdit, kSaturationSlider, "25", 25, 0, 100},
        {kStrengthEdit, kStrengthSlider, "80", 80, 0, 100},
        {kRadiusEdit, kRadiusSlider, "20", 20, 0, 100},
        {kAdaptationEdit, kAdaptationSlider, "40", 40, 0, 100},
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
    EXPECT_EQ(d.Text(kSeeBeforeAfter), "See Before");
    EXPECT_EQ(SendDlgItemMessageA(d.dialog(), kProgressBar, PBM_GETPOS, 0, 0), 0);
    // Copied while the dialog is still open, because Cancel restores the earlier values before
    // Start returns.
    during = Settings();
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(result, userCanceledErr);
  // Opening stores whole slider positions: one unit in the last place below
  // the defaults, except saturation, which 25 x 0.02 gives exactly.
  EXPECT_EQ(during.luminosity, 20 * 0.01f);
  EXPECT_EQ(during.luminosity, std::nextafter(0.2f, 0.0f));
  EXPECT_EQ(during.saturation, 0.5f);
  EXPECT_EQ(during.strength, 80 * 0.01f);
  EXPECT_EQ(during.radius, 20 * 0.01f);
  EXPECT_EQ(during.adaptation, 40 * 0.01f);
  EXPECT_EQ(during.contrast, 0.0f);
  EXPECT_EQ(during.gamma, 1.0f);
  // Cancel puts back what was there before the dialog.
  EXPECT_EQ(Settings().luminosity, 0.2f);
}

TEST_F(TovricDialog, ReopensStoredSettings) {
  const struct {
    const char* name;
    // A pointer to member lets one table cover different fields of the record.
    float ParameterRecord::*field;
    float stored;
    int edit, slider;
    const char* text;
    int position;
    // The field's value while the dialog is open, not after Cancel.
    float after;
  } cases[] = {
      {"luminosity 0.555", &ParameterRecord::luminosity, 0.555f, kLuminosityEdit, kLuminositySlider,
       "56", 56, 56 * 0.01f},
      {"luminosity 1.5", &ParameterRecord::luminosity, 1.5f, kLuminosityEdit, kLuminositySlider,
       "100", 100, 1.0f},
      {"strength -0.3", &ParameterRecord::strength, -0.3f, kStrengthEdit, kStrengthSlider, "0", 0,
       0.0f},
      {"saturation at 60", &ParameterRecord::saturation, 60 * 0.02f, kSaturationEdit,
       kSaturationSlider, "60", 60, 60 * 0.02f},
      {"contrast 1.0", &ParameterRecord::contrast, 1.0f, kContrastEdit, kContrastSlider, "100", 100,
       1.0f},
      {"gamma 2.5", &ParameterRecord::gamma, 2.5f, kGammaEdit, kGammaSlider, "2.50", 250, 2.5f},
      {"gamma 10", &ParameterRecord::gamma, 10.0f, kGammaEdit, kGammaSlider, "10.0", 1000, 10.0f},
      {"gamma 0.05", &ParameterRecord::gamma, 0.05f, kGammaEdit, kGammaSlider, "0.05", 5, 0.05f},
      {"gamma 0", &ParameterRecord::gamma, 0.0f, kGammaEdit, kGammaSlider, "0.00", 0, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewHost(64, 48);
    Settings().*c.field = c.stored;
    // No case expects -99, so a script that never ran fails the comparison below.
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

// Text and stored setting must follow every step of a drag, while the host is asked for pixels
// only at the release. The request counter is compared with its value before the drag.
TEST_F(TovricDialog, DraggedSliderRecomputesOnceAtTheRelease) {
  NewHost(160, 120);
  Start([&](DialogDriver& d) {
    const int before = Advances().calls;
    d.DragSlider(kContrastSlider, 50, [&](int p) {
      EXPECT_EQ(d.Text(kContrastEdit), std::to_string(p));
      EXPECT_EQ(Settings().contrast, p * 0.01f);
      EXPECT_EQ(Advances().calls, before) << "recomputed while dragging, at " << p;
    });
    EXPECT_EQ(Advances().calls, before + 3);   // one request per plane, once
    // The operator moved the progress bar of this opening (40, 50, 100).
    EXPECT_EQ(SendDlgItemMessageA(d.dialog(), kProgressBar, PBM_GETPOS, 0, 0), 100);

    // Gamma starts at position 100, shown as 1.00. The expected text adds a single digit to "1.0",
    // so this check only works for positions 100 to 109; 103 gives "1.03".
    d.DragSlider(kGammaSlider, 103, [&](int p) {
      EXPECT_EQ(d.Text(kGammaEdit), "1.0" + std::to_string(p - 100));
    });
    EXPECT_EQ(Settings().gamma, 103 * 0.01f);
    // Three requests from the contrast release and three from this one.
    EXPECT_EQ(Advances().calls, before + 6);

    // A key press on the focused slider recomputes when the key comes up.
    SendMessageA(d.dialog(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(d.Item(kContrastSlider)), TRUE);
    // The message above moves the focus to the contrast slider, so that the key press reaches it.
    const int atKey = Advances().calls;
    d.PressKey(VK_RIGHT);
    // Polls for at most 200 x 10 ms, two seconds, and stops as soon as a request has been counted.
    for (int i = 0; i < 200 && Advances().calls == atKey; ++i) Sleep(10);
    // The drag left the slider at 50, and one step to the right makes 51.
    EXPECT_EQ(d.SliderPosition(kContrastSlider), 51);
    EXPECT_EQ(d.Text(kContrastEdit), "51");
    EXPECT_EQ(Advances().calls, atKey + 3);
    d.Click(IDCANCEL);
  });
}

// Follows the zoom choice through the requested input rate, the host buffer's size, the painted
// area and the dialog's own size.
TEST_F(TovricDialog, PreviewSizeChoices) {
  NewHost(700, 600);   // larger than the preview frame
  Start([&](DialogDriver& d) {
    // The open dialog holds one host buffer. This count must stay at one through every change of
    // size.
    EXPECT_EQ(HostBufferCounts().outstanding, 1);
    const RECT frame = d.ItemRect(kPreviewFrame);

    const int calls = Advances().calls;
    d.ChooseComboEntry(kPreviewSizeCombo, 4);   // "100%"
    // The rate carries its whole part in the upper 16 bits: 1 << 16 reads every pixel, and 5 << 16
    // below every fifth.
    EXPECT_EQ(host_->record().inputRate, 1 << 16);
    EXPECT_EQ(Advances().calls, calls + 3);
    EXPECT_EQ(HostBufferCounts().outstanding, 1);
    // Three bytes per pixel for the full area: 3 x 700 x 600 = 1,260,000.
    EXPECT_EQ(HostBufferCounts().bytesOutstanding, 3 * 700 * 600);
    d.Settle();
    const DisplayPixelsCall& last = DisplayPixelsLog().back();
    EXPECT_EQ(last.map.bounds.right - last.map.bounds.left, 700);
    EXPECT_EQ(last.map.bounds.bottom - last.map.bounds.top, 600);
    // The dialog grew so the preview and its outline lie inside it.
    RECT client;
    GetClientRect(d.dialog(), &client);
    // The preview starts 2 pixels inside the frame; after its 700 columns come 2 more for the
    // outline and a margin of 10.
    EXPECT_GE(client.right, frame.left + 2 + 700 + 2 + 10);
    EXPECT_GE(client.bottom, frame.top + 2 + 600 + 2 + 10);

    // The same entry again repeats the whole set-up and refresh.
    const int allocated = HostBufferCounts().allocated;
    d.ChooseComboEntry(kPreviewSizeCombo, 4);
    EXPECT_EQ(Advances().calls, calls + 6);
    // One more allocation with still only one buffer outstanding shows that the old buffer was
    // given back.
    EXPECT_EQ(HostBufferCounts().allocated, allocated + 1);
    EXPECT_EQ(HostBufferCounts().outstanding, 1);

    d.ChooseComboEntry(kPreviewSizeCombo, 0);   // "16.75%": a fifth
    EXPECT_EQ(host_->record().inputRate, 5 << 16);
    // A fifth of 700 x 600 is 140 x 120, so the buffer shrinks to 50,400 bytes.
    EXPECT_EQ(HostBufferCounts().bytesOutstanding, 3 * 140 * 120);

    // Typing into the box's edit field chooses nothing.
    const int typed = Advances().calls;
    d.TypeIntoCombo(kPreviewSizeCombo, "50%");
    EXPECT_EQ(Advances().calls, typed);
    EXPECT_EQ(host_->record().inputRate, 5 << 16);
    d.Click(IDCANCEL);
  });
  // Checked after Start has returned, when the dialog must have given back its last buffer.
  EXPECT_EQ(HostBufferCounts().outstanding, 0);
}

TEST_F(TovricDialog, FittedScaleNamesItsEntry) {
  // Measure the frame once, then fit areas to it: a width of three times a
  // whole number decides a scale of exactly 3, one more pixel a fraction.
  NewHost(64, 48);
  int inside = 0;
  Start([&](DialogDriver& d) {
    const RECT frame = d.ItemRect(kPreviewFrame);
    // The preview area is the frame less 2 pixels on each side.
    inside = frame.right - frame.left - 4;
    d.Click(IDCANCEL);
  });
  // If the script never ran, inside is still 0 and the width below would come out as 0 too.
  ASSERT_GT(inside, 10);
  // Rounds 2 x inside up to a multiple of 3. With inside = 200 this is 3 x (402 / 3) = 402, and
  // the second case uses 403, which 3 does not divide.
  const int width = 3 * ((2 * inside + 2) / 3);   // in [2 x inside, 3 x inside)
  for (const auto& c : {std::make_pair(width, "33%"), std::make_pair(width + 1, "")}) {
    NewHost(c.first, 40);
    Start([&](DialogDriver& d) {
      EXPECT_EQ(d.Text(kPreviewSizeCombo), c.second) << c.first;
      // CB_ERR means that no list entry is selected: a fitted scale appears only as text in the
      // edit field. The count of 5 shows that fitting adds no entry to the list.
      EXPECT_EQ(SendDlgItemMessageA(d.dialog(), kPreviewSizeCombo, CB_GETCURSEL, 0, 0), CB_ERR);
      EXPECT_EQ(SendDlgItemMessageA(d.dialog(), kPreviewSizeCombo, CB_GETCOUNT, 0, 0), 5);
      d.Click(IDCANCEL);
    });
  }
}

// The button's caption names what the next click will show, so "See After" goes with the
// unprocessed image. Each click requests all three planes again.
TEST_F(TovricDialog, BeforeAfterSwitch) {
  NewHost(160, 120);
  Start([&](DialogDriver& d) {
    const int calls = Advances().calls;
    d.Click(kSeeBeforeAfter);
    EXPECT_EQ(d.Text(kSeeBeforeAfter), "See After");
    EXPECT_EQ(Advances().calls, calls + 3);
    d.Settle();
    // Passing false leaves the tone operator out of the expected image.
    EXPECT_TRUE(PreviewShown(d.Capture(), PreviewOrigin(d, kPreviewFrame),
                             ComputeExpectedPreview(host_->image(), PreviewDivisor(), Settings(), false)));
    d.Click(kSeeBeforeAfter);
    EXPECT_EQ(d.Text(kSeeBeforeAfter), "See Before");
    EXPECT_EQ(Advances().calls, calls + 6);
    d.Click(kSeeBeforeAfter);   // leave the unprocessed image shown
    d.Click(IDCANCEL);
  });
  // The next opening shows the processed image under "See Before".
  NewHost(160, 120);
  // The first opening ended with the unprocessed image shown, so this one fails if that choice
  // carries over.
  Start([&](DialogDriver& d) {
    EXPECT_EQ(d.Text(kSeeBeforeAfter), "See Before");
    d.Settle();
    EXPECT_TRUE(PreviewShown(d.Capture(), PreviewOrigin(d, kPreviewFrame),
                             ComputeExpectedPreview(host_->image(), PreviewDivisor(), Settings(), true)));
    d.Click(IDCANCEL);
  });
}

// Every case changes the contrast first, so that Cancel and Esc have something to undo and OK has
// something to apply.
TEST_F(TovricDialog, OkFiltersCancelAndEscapeRestore) {
  const struct {
    const char* name;
    bool showUnprocessed;
    std::function<void(DialogDriver&)> end;
    int16 result;
  } cases[] = {
      {"OK", false, [](DialogDriver& d) { d.Click(IDOK); }, noErr},
      {"OK with the unprocessed image shown", true, [](DialogDriver& d) { d.Click(IDOK); }, noErr},
      {"Cancel", false, [](DialogDriver& d) { d.Click(IDCANCEL); }, userCanceledErr},
      {"Esc", false, [](DialogDriver& d) { d.PressKey(VK_ESCAPE); }, userCanceledErr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewHost(64, 48);
    // Settings and pixels are copied before the dialog opens, as the state that cancelling must
    // bring back.
    const ParameterRecord before = Settings();
    const std::vector<uint8> pixels = host_->image().pixels();
    bool closed = false;
    const int16 result = Start([&](DialogDriver& d) {
      SCOPED_TRACE(c.name);
      d.MoveSlider(kContrastSlider, 40);
      d.ReleaseSlider(kContrastSlider);
      if (c.showUnprocessed) d.Click(kSeeBeforeAfter);
      c.end(d);
      closed = d.WaitClosed();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(HostBufferCounts().outstanding, 0);
    if (c.result == noErr) {
      EXPECT_EQ(Settings().contrast, 40 * 0.01f);
      // This holds for both OK cases: showing the unprocessed image is a matter of the preview and
      // must not stop the filter from changing the picture.
      EXPECT_NE(host_->image().pixels(), pixels);
    } else {
      // Compares the whole record, so a change left behind in a field other than contrast is
      // noticed too.
      EXPECT_EQ(std::memcmp(&Settings(), &before, sizeof before), 0);
      EXPECT_EQ(host_->image().pixels(), pixels);
    }
  }
}

// Lets one refresh fail part-way, then checks that the preview stays off while the controls and OK
// go on working.
TEST_F(TovricDialog, FailedPreviewRequestStopsThePreviewNotTheDialog) {
  NewHost(160, 120);
  const std::vector<uint8> pixels = host_->image().pixels();
  const int16 result = Start([&](DialogDriver& d) {
    d.Settle();
    const POINT origin = PreviewOrigin(d, kPreviewFrame);
    EXPECT_EQ(d.Capture().At(origin.x - 2, origin.y - 2), kBlack);   // the outline
    // The next refresh fails at its second plane.
    Advances().failAt = Advances().calls + 2;
    d.MoveSlider(kContrastSlider, 10);
    d.ReleaseSlider(kContrastSlider);
    // With N calls so far, the first plane is call N + 1 and the failing one N + 2. The count
    // stopping there shows that the third plane was not requested.
    EXPECT_EQ(Advances().calls, Advances().failAt);
    // Taken after the failure as the baseline for the paint log, which must not grow through the
    // actions that follow.
    const size_t painted = DisplayPixelsLog().size();

    // Nothing is requested or painted from now on; the controls still work.
    const int calls = Advances().calls;
    d.MoveSlider(kContrastSlider, 20);
    d.ReleaseSlider(kContrastSlider);
    d.Click(kSeeBeforeAfter);
    d.ChooseComboEntry(kPreviewSizeCombo, 2);   // erases the old preview
    d.Repaint();
    EXPECT_EQ(Advances().calls, calls);
    EXPECT_EQ(DisplayPixelsLog().size(), painted);
    // The same corner pixel was black before the failure, so this shows that the outline has
    // really been erased.
    EXPECT_NE(d.Capture().At(origin.x - 2, origin.y - 2), kBlack);   // no outline either
    EXPECT_EQ(d.Text(kContrastEdit), "20");
    EXPECT_EQ(Settings().contrast, 20 * 0.01f);
    d.Click(IDOK);
  });
  EXPECT_EQ(result, noErr);
  // The failed preview does not carry over to the filter run itself, which still changes the image
  // after OK.
  EXPECT_NE(host_->image().pixels(), pixels);
}

TEST_F(TovricDialog, InvalidOwnerShowsNoDialogAndCancels) {
  NewHost(64, 48);
  const ParameterRecord before = Settings();
  host_->record().platformData->hwnd = 0x7FFF0000;   // no such window
  // The start selector is called directly, without a driver script, because no dialog is expected
  // to appear. The result must be the same as for a user's Cancel, with settings unchanged and no
  // buffer left.
  EXPECT_EQ(host_->CallSelector(Tovric().entry(), filterSelectorStart), userCanceledErr);
  EXPECT_EQ(std::memcmp(&Settings(), &before, sizeof before), 0);
  EXPECT_EQ(HostBufferCounts().outstanding, 0);
}

}  // namespace
