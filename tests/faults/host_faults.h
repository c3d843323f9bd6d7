// Making one host callback fail at one of its calls during a whole filter
// run of the test host: the handle, buffer and filtering callbacks through
// counting wrappers put into the host's tables, the suites through their
// own fault table. Every call is counted and tagged with the selector it
// came in, so a clean run tells how many calls of each kind a run makes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "filter_host.h"

enum class HostCallback {
  newProc,
  handleLock,
  bufferAllocate,
  bufferLock,
  advanceState,
  abortProc,
  // Entries of the basic, registry and action descriptor suites.
  AcquireSuite,
  ReleaseSuite,
  AllocateBlock,
  FreeBlock,
  Get,
  Register,
  Make,
  Free,
  PutUnitFloat,
  PutBoolean,
  GetUnitFloat,
  GetBoolean,
};

const char* CallbackName(HostCallback callback);
std::vector<HostCallback> AllCallbacks();

// One call of a callback as a run made it.
struct CallbackCall {
  int16 selector;        // the selector the plug-in was answering
  bool outputRequest;    // advanceState only: the output rectangle was set
};

// The code a failing call answers with: one the frame never makes itself,
// so that a result word holding it must have come from the host.
constexpr OSErr kInjectedCode = -19;   // readErr

// While it lives, the run's callbacks are counted and `fault.call` of
// `fault.callback` fails (call 0: none fails). Install after BeginRun.
class FaultyHost {
 public:
  struct Fault {
    HostCallback callback;
    int call;
  };

  FaultyHost(FilterHost& host, Fault fault);
  ~FaultyHost();
  FaultyHost(const FaultyHost&) = delete;
  FaultyHost& operator=(const FaultyHost&) = delete;

  // The entry point to hand to RunFilter: it records the selector.
  PluginMainProc Entry(PluginMainProc plugin);

  const std::vector<CallbackCall>& Calls(HostCallback callback) const;
};
