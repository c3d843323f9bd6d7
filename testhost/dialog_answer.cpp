/*
 * Presses OK or Cancel in a modal dialog from a helper thread, because the thread that opened it
 * is busy in the dialog's message loop. The thread polls until it has answered one dialog or the
 * destructor sets the stop flag and joins it.
 */
#include "dialog_answer.h"

#include <windows.h>

#include <cstring>

namespace {

// A visible dialog box (class "#32770") among the thread's windows.
BOOL CALLBACK FindDialogWindow(HWND window, LPARAM found) {
  char name[16] = {0};
  GetClassNameA(window, name, sizeof name);
  if (std::strcmp(name, "#32770") == 0 && IsWindowVisible(window)) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

DialogAnswerer::DialogAnswerer(DialogAnswer answer) {
  if (answer == DialogAnswer::none) return;
  const int button = answer == DialogAnswer::ok ? IDOK : IDCANCEL;
  // GetCurrentThreadId is evaluated here, on the constructing thread, so the object must be
  // created on the thread that will open the dialog.
  watcher_ = std::thread(&DialogAnswerer::Watch, this, GetCurrentThreadId(), button);
}

DialogAnswerer::~DialogAnswerer() {
  stop_ = true;
  if (watcher_.joinable()) watcher_.join();
}

void DialogAnswerer::Watch(unsigned long hostThread, int button) {
  while (!stop_) {
    HWND dialog = nullptr;
    EnumThreadWindows(hostThread, FindDialogWindow, reinterpret_cast<LPARAM>(&dialog));
    if (dialog) {
      // As a click on the button: the dialog's own handling ends it.
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
      answered_ = true;
      return;
    }
    Sleep(20);
  }
}
