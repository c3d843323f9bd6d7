// Control identifiers shared by the settings dialogs and the about box.
#pragma once

enum DialogControlId {
  kOkButton = 1,                 // IDOK
  kCancelButton = 2,             // IDCANCEL
  SeeBeforeAfterButton = 3,
  PreviewFrame = 52,             // invisible static that places the preview
  HistogramFrame = 99,           // invisible static that bounds the histogram
  PreviewSizeCombo = 100,
  ProgressBar = 201,
};

enum AboutResourceId {
  AboutDialogId = 16000,
  AboutStringId = 16000,
  AboutTextItem = 3,
};
