// Tovric's settings dialog procedure, exported as ordinal 1.
#include <windows.h>

#include "settings_dialog.h"
#include "tovric_dialog_rows.h"
#include "tovric_preview.h"

// Forwards each dialog message, arguments unchanged, to the settings handler along with Tovric's
// control table and preview callback, and returns the handler's result as its own.
extern "C" INT_PTR CALLBACK MainValueProc(HWND dialog, UINT message, WPARAM wParam,
                                          LPARAM lParam) {
  // Static, so its address stays valid after the call returns and is the same for every message.
  static const SettingsDialog kTovricDialog = {SettingControls, kSettingControlCount,
                                               RefreshPreview, true};
  return HandleSettingsDialogMessage(kTovricDialog, dialog, message, wParam, lParam);
}
