#include "dialog_progress.h"

#include <windows.h>
#include <commctrl.h>

namespace {
constexpr int kProgressBarItem = 201;
}

void* gProgressDialog = nullptr;

void SetDialogProgress(int16 percent) {
  // wParam carries the percentage sign-extended; a missing window makes the
  // call fail quietly, which is all a closed or not yet opened dialog needs.
  SendDlgItemMessageA(static_cast<HWND>(gProgressDialog), kProgressBarItem, PBM_SETPOS,
                      static_cast<WPARAM>(static_cast<LONG>(percent)), 0);
}
