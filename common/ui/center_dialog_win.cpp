/*
 * Measures the owner's client area and the dialog's window, has CenteredDialogPosition choose the
 * top-left corner, and moves the dialog there with its size and stacking order unchanged.
 */
#include "center_dialog.h"

#include "dialog_placement.h"

void CenterDialog(HWND dialog) {
  HWND reference = GetParent(dialog);   // a popup's owner
  if (reference == nullptr) reference = GetDesktopWindow();
  RECT client;
  GetClientRect(reference, &client);
  POINT topLeft = {client.left, client.top};
  POINT bottomRight = {client.right, client.bottom};
  // GetClientRect reports coordinates relative to the client area, with its top-left at 0, 0. Both
  // corners must become screen coordinates before they are compared with the screen size.
  ClientToScreen(reference, &topLeft);
  ClientToScreen(reference, &bottomRight);

  RECT window;
  GetWindowRect(dialog, &window);
  DialogPlacementInput in;
  in.reference.top = topLeft.y;
  in.reference.left = topLeft.x;
  in.reference.bottom = bottomRight.y;
  in.reference.right = bottomRight.x;
  in.captionButton = GetSystemMetrics(SM_CXSIZE);
  in.hasSystemMenu = (GetWindowLongA(dialog, GWL_STYLE) & WS_SYSMENU) != 0;
  in.width = window.right - window.left;
  in.height = window.bottom - window.top;
  in.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  in.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const VPoint p = CenteredDialogPosition(in);
  SetWindowPos(dialog, nullptr, p.h, p.v, in.width, in.height, SWP_NOZORDER);
}
