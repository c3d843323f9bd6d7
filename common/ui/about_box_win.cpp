#include <windows.h>

#include "center_dialog.h"
#include "dialog_ids.h"
#include "frame.h"
#include "isolated_dialog.h"
#include "module_instance_ref.h"

namespace {

HINSTANCE ModuleInstance() { return static_cast<HINSTANCE>(GetModuleInstance(nullptr)); }

}  // namespace

// The box shows only its text; its two buttons are hidden and disabled, so
// a click anywhere, Esc or Enter closes it.
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      CenterDialog(dialog);
      char text[256] = {0};
      LoadStringA(ModuleInstance(), AboutStringId, text, 255);
      SetDlgItemTextA(dialog, AboutTextItem, text);
      return TRUE;
    }
    case WM_CHAR: {
      const unsigned char c = static_cast<unsigned char>(wParam & 0xFF);
      if (c == 27 || c == 13) EndDialog(dialog, 0);
      return TRUE;
    }
    case WM_LBUTTONDOWN:
      EndDialog(dialog, 0);
      return TRUE;
    case DM_GETDEFID:
      // No default button: the template's is disabled, and the dialog
      // keyboard handling drops Enter for a disabled default button. With
      // none, Enter arrives as IDOK and closes the box.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

void DoAbout(AboutRecord* about) {
  const PlatformData* platform = about != nullptr ? about->platformData : nullptr;
  HWND owner = platform != nullptr ? reinterpret_cast<HWND>(platform->hwnd) : nullptr;
  IsolatedDialogBox(ModuleInstance(), MAKEINTRESOURCEA(AboutDialogId), owner, AboutDialogProc);
}
