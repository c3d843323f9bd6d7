// Test exports of SuiteProbe.dll, and the stand-ins the frame needs from
// the plug-in it is built into.
#include "deliverable.h"
#include "frame.h"
#include "module_instance.h"
#include "suite_holders.h"
#include "suite_probe.h"

#define PROBE_EXPORT extern "C" __declspec(dllexport)

const DeliverableBindings gDeliverable = {DoParameters, DoPrepare, DoStart, nullptr,
                                          "suite-probe", nullptr, nullptr};
int32 RunMainDialog() { return 2; }
void DoAbout(AboutRecord*) {}

namespace {

// Turns one global holder into plain static functions. The holder is a template argument taken by
// reference, so holders of different types all end up with the same signatures and fit into one
// table.
template <auto& holder>
struct Row {
  static uint32 Acquire() {
    try {
      holder.Acquire();
    } catch (uint32 code) {
      return code;
    }
    return 0;
  }
  static void Release() { holder.Release(); }
  static void State(ProbeHolderState* state) {
    *state = ProbeHolderState{holder.suite, holder.suiteVersion, holder.suiteName,
                              holder.lastError};
  }
};

struct RowProcs {
  uint32 (*acquire)();
  void (*release)();
  void (*state)(ProbeHolderState*);
};

template <auto& holder>
constexpr RowProcs ProcsOf() {
  return RowProcs{Row<holder>::Acquire, Row<holder>::Release, Row<holder>::State};
}

// Row r of the exports is element r - 1 here. The order has to match kTable in
// suite_probe_test.cpp, where row 6 is UIHooks and row 7 is Handle.
const RowProcs kRows[] = {
    ProcsOf<gActionDescriptorSuite>(), ProcsOf<gSuiteBc1e4d70>(),
    ProcsOf<gSuiteDf135117>(),         ProcsOf<gSuiteDf135116>(),
    ProcsOf<gDescriptorRegistrySuite>(), ProcsOf<gUIHooksSuite>(),
    ProcsOf<gHandleSuite>(),           ProcsOf<gZStringSuite>(),
    ProcsOf<gAccessSuite>(),           ProcsOf<gGetFileListSuite>(),
    ProcsOf<gBufferSuite>(),           ProcsOf<gChannelPortsSuite>(),
    ProcsOf<gRuntimeSuite>(),          ProcsOf<gPropertySuite>(),
    ProcsOf<gAliasUtilitySuite>(),     ProcsOf<gResourceSuite>(),
};

// Kept where the compiler cannot see it, so that new and delete are not
// folded away.
void* volatile gLastBlock = nullptr;

}  // namespace

PROBE_EXPORT void PI_CDECL ProbePluginMain(int16 selector, FilterRecord* record, intptr_t* data,
                                           int16* result) {
  PluginMain(selector, record, data, result);
}

// Rows count from 1 to 16, and the caller has to stay in that range: row 7 reads kRows[6].
PROBE_EXPORT uint32 PI_CDECL ProbeAcquire(int row) { return kRows[row - 1].acquire(); }
PROBE_EXPORT void PI_CDECL ProbeRelease(int row) { kRows[row - 1].release(); }
PROBE_EXPORT void PI_CDECL ProbeHolder(int row, ProbeHolderState* state) {
  kRows[row - 1].state(state);
}

// A null return is also a valid answer, so *thrown, cleared first, is what tells a throw from a
// null instance.
PROBE_EXPORT void* PI_CDECL ProbeGetModuleInstance(void* plugInRef, uint32* thrown) {
  *thrown = 0;
  try {
    return GetModuleInstance(plugInRef);
  } catch (uint32 code) {
    *thrown = code;
  }
  return nullptr;
}

PROBE_EXPORT void PI_CDECL ProbeSetModuleInstance(void* instance) { gModuleInstance = instance; }

// The array form goes through a new expression, the other calls the operator directly. Both throw
// int16 codes, unlike the holders, which throw uint32.
PROBE_EXPORT int16 PI_CDECL ProbeNew(size_t size, int array) {
  try {
    if (array != 0) {
      gLastBlock = new char[size];
      delete[] static_cast<char*>(gLastBlock);
    } else {
      gLastBlock = ::operator new(size);
      ::operator delete(gLastBlock);
    }
  } catch (int16 code) {
    return code;
  }
  return 0;
}
