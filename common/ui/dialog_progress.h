// The progress bar of the settings dialog, moved by Tovric's operator while
// it computes a preview.
#pragma once

#include "pitypes.h"

// The settings dialog (a window handle) whose progress bar the operator
// moves. Stored after each preview computation and never cleared, so it may
// name a dialog that is gone; the report then has no effect.
extern void* gProgressDialog;

// Sets the dialog's progress bar to a percentage. Reports nothing; does
// nothing when there is no such window.
void SetDialogProgress(int16 percent);

#if !defined(_WIN32)
#include <vector>
// The native build has no dialog: it keeps every reported percentage so
// that tests can see what the operator reported.
const std::vector<int16>& ReportedDialogProgress();
void ClearReportedDialogProgress();
#endif
