// What the Tovric plug-in binds to the shared frame.
#include <windows.h>

#include "deliverable.h"
#include "frame.h"
#include "image_pass.h"

// The settings dialog's procedure, exported by the plug-in.
extern "C" INT_PTR CALLBACK MainValueProc(HWND dialog, UINT message, WPARAM wParam,
                                          LPARAM lParam);

const DeliverableBindings gDeliverable = {
    DoParameters,
    DoPrepare,
    DoStart,
    ProcessImage,
    "d9543b0c-3c91-11d4-97bc-00b0d0204904",
    "TOVRICDIALOG",
    reinterpret_cast<DialogProcPtr>(MainValueProc),
};
