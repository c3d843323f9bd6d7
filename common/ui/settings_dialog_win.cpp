/*
 * Ties each row's slider and value field to one float of *gParameters and keeps the three in step.
 * Opening builds the preview, fills the controls and runs the first refresh; after that, slider
 * moves and typed numbers go straight into *gParameters. A finished slider move, a new preview
 * size or the before/after button refreshes the preview, while typing a number does not. Cancel
 * only returns its id, so whoever ran the dialog has to put old settings back.
 */
#include "settings_dialog.h"

#include <commctrl.h>

#include "center_dialog.h"
#include "dialog_ids.h"
#include "plugin_globals.h"
#include "preview_buffer.h"
#include "preview_geometry.h"
#include "preview_size_choices.h"
#include "preview_switch.h"
#include "preview_window.h"

namespace {

float& Setting(const SettingControl& row) { return gParameters->*row.field; }

const SettingControl* RowWithSlider(const SettingsDialog& s, int id) {
  for (int32 i = 0; i < s.rowCount; ++i)
    if (s.rows[i].slider == id) return &s.rows[i];
  return nullptr;
}

// Gamma rows never match, so the EN_CHANGE that ShowGamma sets off ends here and its text is not
// read back as a whole number.
const SettingControl* RowWithNumberField(const SettingsDialog& s, int id) {
  for (int32 i = 0; i < s.rowCount; ++i)
    if (s.rows[i].valueField == id && !ShowsGammaText(s.rows[i])) return &s.rows[i];
  return nullptr;
}

// The rows as the dialog sets them up: by ascending slider id. Sorted in
// place on the stack: the dialog allocates nothing (the plug-in's global
// allocation goes to the host and may fail by throwing).
constexpr int32 kMaxSettingRows = 16;
struct RowOrder {
  const SettingControl* rows[kMaxSettingRows];
  int32 count = 0;
};

RowOrder RowsBySlider(const SettingsDialog& s) {
  RowOrder order;
  for (int32 i = 0; i < s.rowCount && i < kMaxSettingRows; ++i) {
    int32 at = order.count++;
    // Insertion sort: sliders 30, 28, 29 become 28, 30 and then 28, 29, 30. Rows already in
    // ascending order are not moved.
    for (; at > 0 && order.rows[at - 1]->slider > s.rows[i].slider; --at)
      order.rows[at] = order.rows[at - 1];
    order.rows[at] = &s.rows[i];
  }
  return order;
}

// TBM_SETPOS sends no WM_HSCROLL, so moving a slider from code does not come back through
// SliderMoved.
void SetSliderPosition(HWND dialog, const SettingControl& row, int32 position) {
  SendDlgItemMessageA(dialog, row.slider, TBM_SETPOS, TRUE, position);
}

void ShowGamma(HWND dialog, const SettingControl& row) {
  SetDlgItemTextA(dialog, row.valueField, FormatGammaText(Setting(row)).text);
}

// The preview geometry, buffer and size for the current previewScale.
void SetUpPreview(HWND dialog, bool fit) {
  StorePreviewFrame(dialog);
  // Opening fits the scale to the dialog; after a choice in the combo box the chosen scale must
  // stand.
  if (fit) {
    FitPreviewScale();
  } else {
    ScalePreviewRect();
  }
  SetupPreviewRequest();
  AllocatePreviewBuffer();
  FitDialogToPreview(dialog);
}

void InitDialog(const SettingsDialog& s, HWND dialog) {
  SetUpPreview(dialog, true);

  for (const PreviewSizeChoice& c : PreviewSizeChoices)
    SendDlgItemMessageA(dialog, PreviewSizeCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.label));
  if (const char* label = PreviewSizeLabelForScale(gPreviewState->previewScale))
    SetDlgItemTextA(dialog, PreviewSizeCombo, label);

  if (s.hasProgressBar) {
    SendDlgItemMessageA(dialog, ProgressBar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    SendDlgItemMessageA(dialog, ProgressBar, PBM_SETPOS, 0, 0);
  }

  const RowOrder order = RowsBySlider(s);
  const SettingControl* const* rows = order.rows;
  for (int32 i = 0; i < order.count; ++i) {
    const SettingControl* row = rows[i];
    SendDlgItemMessageA(dialog, row->slider, TBM_SETRANGE, TRUE, MAKELPARAM(row->minimum, row->maximum));
    SendDlgItemMessageA(dialog, row->slider, TBM_SETPAGESIZE, 0, row->page);
    // Set after the range, since a trackbar limits a position to the range it has. The loops below
    // move the sliders on to the stored settings.
    SetSliderPosition(dialog, *row, row->provisional);
  }
  // Each number written here comes back at once as the field's EN_CHANGE,
  // which stores it as a whole slider position and moves the slider there.
  for (int32 i = 0; i < order.count; ++i)
    if (!ShowsGammaText(*rows[i]))
      SetDlgItemInt(dialog, rows[i]->valueField, ShownNumber(*rows[i], Setting(*rows[i])), TRUE);
  // Gamma needs its slider set here, because its text triggers no change handling.
  for (int32 i = 0; i < order.count; ++i) {
    if (!ShowsGammaText(*rows[i])) continue;
    ShowGamma(dialog, *rows[i]);
    SetSliderPosition(dialog, *rows[i], GammaSliderPosition(Setting(*rows[i])));
  }

  // Every opening shows the processed image under "See Before", whatever
  // the last run left the switch at, so text and switch always agree.
  SetShowProcessed(1);
  CenterDialog(dialog);
  SetFocus(dialog);
  s.refreshPreview(dialog);
}

// Pellimar's saturation 2.0 is first shown as 101 (2.0 x 50.5); here it is limited to 100, stored
// as 100 x 0.02 = 2.0, and the field rewritten. The nested call finds 100 in range and ends the
// recursion.
void NumberFieldChanged(HWND dialog, const SettingControl& row) {
  // An empty or unreadable field counts as 0; TRUE accepts a minus sign.
  const int32 typed = static_cast<int32>(GetDlgItemInt(dialog, row.valueField, nullptr, TRUE));
  const FieldNumber change = ApplyFieldNumber(row, typed);
  Setting(row) = change.setting;
  // The rewrite runs this handling once more, with the range end.
  if (change.rewrite) SetDlgItemInt(dialog, row.valueField, change.number, TRUE);
  SetSliderPosition(dialog, row, change.number);
}

void ToggleBeforeAfter(const SettingsDialog& s, HWND dialog) {
  if (GetShowProcessed() == 0) {
    SetShowProcessed(1);
    SetDlgItemTextA(dialog, SeeBeforeAfterButton, "See Before");
  } else {
    SetShowProcessed(0);
    SetDlgItemTextA(dialog, SeeBeforeAfterButton, "See After");
  }
  s.refreshPreview(dialog);
}

void PreviewSizeChosen(const SettingsDialog& s, HWND dialog) {
  const LRESULT i = SendMessageA(GetDlgItem(dialog, PreviewSizeCombo), CB_GETCURSEL, 0, 0);
  // The index is negative when nothing is selected, and the scale then stays. The combo box must
  // list its entries in PreviewSizeChoices order.
  if (i >= 0 && i < kPreviewSizeChoiceCount) gPreviewState->previewScale = float(PreviewSizeChoices[i].divisor);
  ErasePreview(dialog);
  SetUpPreview(dialog, false);
  s.refreshPreview(dialog);
}

// The id becomes the dialog's result: IDOK is 1, the value PellimarDoStart tests before filtering.
void EndSettingsDialog(HWND dialog, int id) {
  ReleasePreviewBuffer();
  EndDialog(dialog, id);
}

INT_PTR Command(const SettingsDialog& s, HWND dialog, int id, int code) {
  if ((id == IDOK || id == IDCANCEL) && code == BN_CLICKED) {
    EndSettingsDialog(dialog, id);
    return TRUE;
  }
  if (id == SeeBeforeAfterButton && code == BN_CLICKED) {
    ToggleBeforeAfter(s, dialog);
  } else if (id == PreviewSizeCombo && code == CBN_SELENDOK) {
    PreviewSizeChosen(s, dialog);
  } else if (code == EN_CHANGE) {
    if (const SettingControl* row = RowWithNumberField(s, id)) NumberFieldChanged(dialog, *row);
  }
  return FALSE;
}

void SliderMoved(const SettingsDialog& s, HWND dialog, HWND slider, int code) {
  const SettingControl* row = RowWithSlider(s, GetDlgCtrlID(slider));
  if (row == nullptr) return;
  // Asked of the slider itself, as wParam carries a position only for thumb drags.
  const int32 p = static_cast<int32>(SendDlgItemMessageA(dialog, row->slider, TBM_GETPOS, 0, 0));
  Setting(*row) = SettingFromNumber(*row, p);
  if (ShowsGammaText(*row)) {
    ShowGamma(dialog, *row);
  } else {
    // This raises EN_CHANGE, and NumberFieldChanged stores the same position again.
    SetDlgItemInt(dialog, row->valueField, p, TRUE);
  }
  // A drag or key press recomputes once, when it ends.
  if (code == TB_ENDTRACK) s.refreshPreview(dialog);
}

}  // namespace

INT_PTR HandleSettingsDialogMessage(const SettingsDialog& s, HWND dialog, UINT message,
                                    WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(s, dialog);
      // FALSE keeps the focus that InitDialog has set; TRUE would let the system choose a control.
      return FALSE;
    case WM_PAINT:
      if (*gResult == noErr) PaintPreview(dialog);
      return FALSE;
    case WM_COMMAND:
      return Command(s, dialog, LOWORD(wParam), HIWORD(wParam));
    case WM_HSCROLL:
      SliderMoved(s, dialog, reinterpret_cast<HWND>(lParam), LOWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}
