// Modal dialogs created inside the plug-in module's own activation context
// (from its manifest), so the controls resolve the way the module's
// manifest asks and not the way the host's does.
#pragma once

#include <windows.h>

// DialogBoxParamA inside the context of `instance`'s manifest resource 2.
// Without a context (no manifest) the call is made directly; a context
// that cannot be activated gives -1 and no dialog. The call's error code
// is kept across the deactivation.
INT_PTR IsolatedDialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
