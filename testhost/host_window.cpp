/*
 * Sets up the process-wide Windows state for dialogs, each part attempted through a static flag on
 * first use.
 */
#include "host_window.h"

#include <windows.h>
#include <commctrl.h>

void RegisterCommonControls() {
  static bool done = false;
  if (done) return;
  INITCOMMONCONTROLSEX controls = {sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  done = true;
}

intptr_t HostOwnerWindow() {
  static HWND owner = nullptr;
  static bool tried = false;
  if (tried) return reinterpret_cast<intptr_t>(owner);
  // Set before the attempt, so a failure is remembered too and later calls return 0 without trying
  // again.
  tried = true;
  // The null name gives the module of the running executable.
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = instance;
  wc.lpszClassName = "LumavelTestHostOwner";
  RegisterClassA(&wc);
  // Never shown: a visible owner would cover the dialog in screenshots.
  owner = CreateWindowExA(0, wc.lpszClassName, "testhost", WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                          nullptr, instance, nullptr);
  return reinterpret_cast<intptr_t>(owner);
}
