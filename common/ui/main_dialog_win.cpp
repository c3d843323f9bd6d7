/*
 * Starts the dialog described by gDeliverable and returns its result narrowed to int32, or -1 when
 * the template or procedure is missing.
 */
#include <windows.h>

#include "deliverable.h"
#include "frame.h"
#include "isolated_dialog.h"
#include "module_instance_ref.h"

// The plug-in's own settings dialog, owned by the host's window.
int32 RunMainDialog() {
  if (gDeliverable.dialogTemplate == nullptr || gDeliverable.dialogProc == nullptr) return -1;
  const PlatformData* platform = gFilterRecord->platformData;
  // Without platform data the owner is null, so the dialog opens unowned.
  HWND owner = platform != nullptr ? reinterpret_cast<HWND>(platform->hwnd) : nullptr;
  return static_cast<int32>(IsolatedDialogBox(static_cast<HINSTANCE>(GetModuleInstance(nullptr)),
                                              gDeliverable.dialogTemplate, owner,
                                              reinterpret_cast<DLGPROC>(gDeliverable.dialogProc)));
}
