// The message handling shared by the plug-ins' settings dialogs. Each
// plug-in's exported dialog procedure hands its messages here together with
// its rows and its preview refresh.
#pragma once

#include <windows.h>

#include "setting_control.h"

struct SettingsDialog {
  const SettingControl* rows;
  int32 rowCount;
  void (*refreshPreview)(HWND dialog);
  bool hasProgressBar;   // the template holds a ProgressBar control
};

// WM_INITDIALOG, WM_PAINT, WM_COMMAND and WM_HSCROLL; FALSE for the rest.
INT_PTR HandleSettingsDialogMessage(const SettingsDialog& settings, HWND dialog, UINT message,
                                    WPARAM wParam, LPARAM lParam);
