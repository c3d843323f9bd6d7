// The entry point the host calls for every step of the filter protocol.
#include "deliverable.h"
#include "exception_boundary.h"
#include "fpu_state.h"
#include "frame.h"

namespace {

void DispatchFilterSelector(int16 selector) {
  switch (selector) {
    case filterSelectorParameters:
      gDeliverable.doParameters();
      break;
    case filterSelectorPrepare:
      gDeliverable.doPrepare();
      break;
    case filterSelectorStart:
      gDeliverable.doStart();
      break;
    case filterSelectorContinue:
      DoContinue();
      break;
    case filterSelectorFinish:
      DoFinish();
      break;
    default:
      *gResult = filterBadParameters;
      break;
  }
}

}  // namespace

extern "C" void PI_CDECL PluginMain(int16 selector, FilterRecord* record, intptr_t* data,
                                    int16* result) {
  // The operators' bits must not depend on the x87 precision or MXCSR the
  // host runs with; the guard gives the host its state back on every return.
  FpuStateGuard fpuState;

  // A host that gives no result word still gets a call that cannot crash.
  int16 localResult = noErr;
  if (result == nullptr) result = &localResult;
  if (record == nullptr || (selector != filterSelectorAbout && data == nullptr)) {
    *result = filterBadParameters;
    return;
  }

  gFilterRecord = record;
  gDataSlot = data;
  gResult = result;

  if (selector == filterSelectorAbout) {
    // The block is an AboutRecord: nothing past its end (bigDocumentData
    // among it) may be read.
    AboutRecord* about = reinterpret_cast<AboutRecord*>(record);
    gBasicSuite = about->sSPBasic;
    RunGuarded([about] { DoAbout(about); });
    return;
  }

  gBasicSuite = record->sSPBasic;
  if (record->bigDocumentData != nullptr)
    record->bigDocumentData->PluginUsing32BitCoordinates = 1;

  RunGuarded([selector] { DispatchFilterSelector(selector); });
  UnlockHandles();
}
