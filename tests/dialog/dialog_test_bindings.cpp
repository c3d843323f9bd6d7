// The frame and dialog machinery linked into this program (to compute the
// expected previews) need a plug-in's bindings; none of them is called.
#include "deliverable.h"
#include "frame.h"

const DeliverableBindings gDeliverable = {
    DoParameters, DoPrepare, DoStart, nullptr, "dialog-test-key", nullptr, nullptr,
};
