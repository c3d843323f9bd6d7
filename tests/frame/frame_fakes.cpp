/*
 * Each fake first notes its call in namespace-level variables and then runs the test's hook if one
 * is set, so a hook that throws still leaves its call counted. These variables outlive a single
 * test, so Reset must run before the next one; the FrameTest constructor does that.
 */
#include "frame_fakes.h"

#include "deliverable.h"
#include "fake_host.h"
#include "frame.h"

namespace fakes {

std::vector<PassCall> passCalls;
std::function<OSErr()> passAction;
int dialogCalls = 0;
std::function<int32()> dialogAction;
int aboutCalls = 0;
AboutRecord* lastAbout = nullptr;
std::function<void()> aboutAction;

void Reset() {
  passCalls.clear();
  passAction = nullptr;
  dialogCalls = 0;
  dialogAction = nullptr;
  aboutCalls = 0;
  lastAbout = nullptr;
  aboutAction = nullptr;
}

namespace {

OSErr RecordingImagePass(void* outData, const VRect* rect, int32 outRowBytes) {
  // The rectangle is copied, so the entry keeps its coordinates after the caller's rectangle
  // changes.
  passCalls.push_back(PassCall{outData, *rect, outRowBytes});
  if (FakeHost::Current()) FakeHost::Current()->events.push_back("imagePass");
  return passAction ? passAction() : OSErr(noErr);
}

}  // namespace
}  // namespace fakes

const DeliverableBindings gDeliverable = {
    DoParameters, DoPrepare, DoStart, fakes::RecordingImagePass, "frame-test-key", "TESTDIALOG",
    nullptr,
};

int32 RunMainDialog() {
  fakes::dialogCalls++;
  return fakes::dialogAction ? fakes::dialogAction() : 1;
}

void DoAbout(AboutRecord* about) {
  fakes::aboutCalls++;
  fakes::lastAbout = about;
  if (fakes::aboutAction) fakes::aboutAction();
}
