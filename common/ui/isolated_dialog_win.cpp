/*
 * Runs a modal dialog between activating and deactivating an activation context, and releases that
 * context on both paths that follow its creation.
 */
#include "isolated_dialog.h"

INT_PTR IsolatedDialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
  ACTCTXA request;
  ZeroMemory(&request, sizeof request);
  request.cbSize = sizeof request;
  request.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
  request.hModule = instance;
  request.lpResourceName = MAKEINTRESOURCEA(2);
  HANDLE context = CreateActCtxA(&request);
  if (context == INVALID_HANDLE_VALUE)
    return DialogBoxParamA(instance, templateName, owner, proc, 0);

  ULONG_PTR cookie = 0;
  if (!ActivateActCtx(context, &cookie)) {
    // Read first, because ReleaseActCtx may overwrite the thread's last error.
    const DWORD error = GetLastError();
    ReleaseActCtx(context);
    SetLastError(error);
    return -1;
  }
  const INT_PTR result = DialogBoxParamA(instance, templateName, owner, proc, 0);
  const DWORD error = GetLastError();
  // The cookie pairs this with the activation above; deactivation comes before the release.
  DeactivateActCtx(0, cookie);
  ReleaseActCtx(context);
  SetLastError(error);
  return result;
}
