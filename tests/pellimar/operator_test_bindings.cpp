// The operator tests link the frame for its globals; these stand in for
// what the frame calls outside itself. No selector runs in these tests.
#include "deliverable.h"
#include "frame.h"
#include "pellimar_handlers.h"
#include "pellimar_image_pass.h"

const DeliverableBindings gDeliverable = {
    PellimarDoParameters, PellimarDoPrepare, PellimarDoStart, PellimarProcessImage,
    "pellimar-operator-test", "PELLIMARDIALOG", nullptr,
};

int32 RunMainDialog() { return 2; }
void DoAbout(AboutRecord*) {}
