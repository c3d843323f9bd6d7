// What the Pellimar plug-in binds to the shared frame: its own handlers for
// the parameters, prepare and start selectors, its image pass, registry key
// and dialog.
#include <windows.h>

#include "deliverable.h"
#include "frame.h"
#include "pellimar_image_pass.h"

void PellimarDoParameters();
void PellimarDoPrepare();
void PellimarDoStart();

// The settings dialog's procedure, exported by the plug-in.
extern "C" INT_PTR CALLBACK MainValueProc(HWND dialog, UINT message, WPARAM wParam,
                                          LPARAM lParam);

const DeliverableBindings gDeliverable = {
    PellimarDoParameters,
    PellimarDoPrepare,
    PellimarDoStart,
    PellimarProcessImage,
    "d9543b0c-3c91-11d4-97bc-00b0d0204908",
    "PELLIMARDIALOG",
    reinterpret_cast<DialogProcPtr>(MainValueProc),
};
