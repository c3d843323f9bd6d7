// Stand-ins for what the frame calls outside itself in these tests: the
// deliverable bindings (Tovric's handlers with a recording image pass), the
// settings dialog and the about box.
#pragma once

#include <functional>
#include <vector>

#include "hostapi.h"

namespace fakes {

struct PassCall {
  void* outData;
  VRect rect;
  int32 rowBytes;
};

// Every image pass call; passAction, when set, runs inside the pass and its
// answer is the pass's result (else noErr).
extern std::vector<PassCall> passCalls;
extern std::function<OSErr()> passAction;

// The settings dialog: dialogAction runs as the dialog and gives its end
// code; without one the dialog ends with OK (1).
extern int dialogCalls;
extern std::function<int32()> dialogAction;

// The about box.
extern int aboutCalls;
extern AboutRecord* lastAbout;
extern std::function<void()> aboutAction;

void Reset();

}  // namespace fakes
