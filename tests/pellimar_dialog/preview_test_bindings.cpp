// What the frame needs from a plug-in, for the tests of Pellimar's preview
// computation: Pellimar's handlers, no dialog, no about box (on Windows the
// dialog machinery brings its own RunMainDialog and DoAbout).
#include "deliverable.h"
#include "frame.h"
#include "pellimar_handlers.h"
#include "pellimar_image_pass.h"

const DeliverableBindings gDeliverable = {
    PellimarDoParameters, PellimarDoPrepare, PellimarDoStart, PellimarProcessImage,
    "pellimar-preview-test", "PELLIMARDIALOG", nullptr,
};

#if !defined(_WIN32)
int32 RunMainDialog() { return -1; }
void DoAbout(AboutRecord*) {}
#endif
