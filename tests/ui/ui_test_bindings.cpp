// What the frame needs from a plug-in, for native tests of the dialog
// machinery: no handlers of interest, no dialog, no about box.
#include "deliverable.h"
#include "frame.h"

const DeliverableBindings gDeliverable = {
    DoParameters, DoPrepare, DoStart, nullptr, "ui-test-key", "TESTDIALOG", nullptr,
};

int32 RunMainDialog() { return -1; }
void DoAbout(AboutRecord*) {}
