// Pellimar's settings dialog procedure, exported as ordinal 1. The message
// handling is the one both dialogs share; Pellimar brings its seven rows and
// its own preview refresh, and its template has no progress bar.
#include <windows.h>

#include "pellimar_dialog_rows.h"
#include "pellimar_preview.h"
#include "settings_dialog.h"

extern "C" INT_PTR CALLBACK MainValueProc(HWND dialog, UINT message, WPARAM wParam,
                                          LPARAM lParam) {
  static const SettingsDialog kPellimarDialog = {PellimarSettingControls,
                                                 kPellimarSettingControlCount,
                                                 PellimarRefreshPreview, false};
  return HandleSettingsDialogMessage(kPellimarDialog, dialog, message, wParam, lParam);
}
