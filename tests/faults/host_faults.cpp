/*
 * Callbacks are counted and failed through one global state. Installing a FaultyHost saves the
 * host's own procedures there and puts wrappers in their place; a wrapper notes the call with the
 * current selector, then either answers with a failure or forwards to the saved procedure. Suite
 * entries are not wrapped: their failures are set in the suites' fault table, and their calls are
 * read back from the suites' log. As the state is shared, only one FaultyHost may live at a time,
 * and its calls must be read before it is destroyed.
 */
#include "host_faults.h"

#include <cstring>

#include "buffer_suite.h"
#include "handle_suite.h"
#include "host_suites.h"

namespace {

struct SuiteEntry {
  HostCallback callback;
  const char* entry;   // the name the host's fault table knows
  int32 code;
};

// CallbackName looks up here whatever its switch does not name, so a new suite callback needs a
// row or that lookup dereferences null. AllCallbacks takes its suite part from these rows too.
const SuiteEntry kSuiteEntries[] = {
    {HostCallback::AcquireSuite, "AcquireSuite", kSPSuiteNotFoundError},
    {HostCallback::ReleaseSuite, "ReleaseSuite", kSPBadParameterError},
    {HostCallback::AllocateBlock, "AllocateBlock", kSPOutOfMemoryError},
    {HostCallback::FreeBlock, "FreeBlock", kSPBadParameterError},
    {HostCallback::Get, "Get", kInjectedCode},
    {HostCallback::Register, "Register", kInjectedCode},
    {HostCallback::Make, "Make", kInjectedCode},
    {HostCallback::Free, "Free", kInjectedCode},
    {HostCallback::PutUnitFloat, "PutUnitFloat", kInjectedCode},
    {HostCallback::PutBoolean, "PutBoolean", kInjectedCode},
    {HostCallback::GetUnitFloat, "GetUnitFloat", kInjectedCode},
    {HostCallback::GetBoolean, "GetBoolean", kInjectedCode},
};

const SuiteEntry* SuiteEntryOf(HostCallback callback) {
  for (const SuiteEntry& e : kSuiteEntries)
    if (e.callback == callback) return &e;
  return nullptr;
}

struct State {
  FilterHost* host = nullptr;
  PluginMainProc plugin = nullptr;
  int16 selector = -1;
  FaultyHost::Fault fault{HostCallback::newProc, 0};
  std::map<HostCallback, std::vector<CallbackCall>> calls;
  // Where each selector call began in the suites' call log.
  std::vector<std::pair<size_t, int16>> logMarks;
  // The host's tables as they were before the wrappers went in: the wrappers forward to these
  // copies, and the destructor puts them back.
  HandleProcs handles{};
  BufferProcs buffers{};
  AdvanceStateProc advance = nullptr;
  TestAbortProc abort = nullptr;
};

State gState;

// Counts the call; true when it is the one to fail.
bool Fails(HostCallback callback, bool outputRequest = false) {
  std::vector<CallbackCall>& calls = gState.calls[callback];
  calls.push_back(CallbackCall{gState.selector, outputRequest});
  // The call is already in the list, so numbers start at 1 and a fault at call 0 matches nothing.
  // With fault.call 3 the sizes 1 and 2 pass, 3 fails, and 4 onwards passes again.
  return gState.fault.callback == callback && gState.fault.call == int(calls.size());
}

Handle PI_CDECL NewHandle(int32 size) {
  return Fails(HostCallback::newProc) ? nullptr : gState.handles.newProc(size);
}

Ptr PI_CDECL LockHandle(Handle h, Boolean moveHigh) {
  return Fails(HostCallback::handleLock) ? nullptr : gState.handles.lockProc(h, moveHigh);
}

OSErr PI_CDECL AllocateBuffer(int32 size, BufferID* id) {
  if (!Fails(HostCallback::bufferAllocate)) return gState.buffers.allocateProc(size, id);
  // A refused request also clears the caller's id, so no stale value can be taken for a buffer.
  if (id != nullptr) *id = nullptr;
  return memFullErr;
}

Ptr PI_CDECL LockBuffer(BufferID id, Boolean moveHigh) {
  return Fails(HostCallback::bufferLock) ? nullptr : gState.buffers.lockProc(id, moveHigh);
}

// The host's delivery is made, then withdrawn: a failed request leaves no
// data behind and no output to write back.
OSErr PI_CDECL Advance() {
  // Read before forwarding, so the tag tells what the plug-in asked for. A rectangle of 48 rows by
  // 64 columns is an output request; one with no height or no width is not.
  const VRect out = gState.host->exchange().outRect();
  const bool outputRequest = out.bottom > out.top && out.right > out.left;
  const bool fails = Fails(HostCallback::advanceState, outputRequest);
  const OSErr result = gState.advance();
  if (!fails) return result;
  gState.host->exchange().Discard();
  return kInjectedCode;
}

// From the failing call on, the user asks to stop.
Boolean PI_CDECL Abort() {
  // Called only to count; its answer covers a single call, while a stop request has to last.
  Fails(HostCallback::abortProc);
  // With fault.call 2 the first call is forwarded and the second and all later ones answer 1.
  // Without the test for a positive number, call 0 would abort at once, since any count is at
  // least 0.
  const bool asked = gState.fault.callback == HostCallback::abortProc && gState.fault.call > 0 &&
                     int(gState.calls[HostCallback::abortProc].size()) >= gState.fault.call;
  return asked ? 1 : gState.abort();
}

void PI_CDECL EntryPoint(int16 selector, void* block, intptr_t* data, int16* result) {
  gState.selector = selector;
  // The log's length before the plug-in runs is the index of the first suite call this selector
  // can make.
  gState.logMarks.emplace_back(SuiteCallLog().size(), selector);
  gState.plugin(selector, block, data, result);
}

}  // namespace

const char* CallbackName(HostCallback callback) {
  switch (callback) {
    case HostCallback::newProc: return "newProc";
    case HostCallback::handleLock: return "lockProc (handle)";
    case HostCallback::bufferAllocate: return "allocateProc (buffer)";
    case HostCallback::bufferLock: return "lockProc (buffer)";
    case HostCallback::advanceState: return "advanceState";
    case HostCallback::abortProc: return "abortProc";
    default: return SuiteEntryOf(callback)->entry;
  }
}

std::vector<HostCallback> AllCallbacks() {
  std::vector<HostCallback> all = {HostCallback::newProc,      HostCallback::handleLock,
                                   HostCallback::bufferAllocate, HostCallback::bufferLock,
                                   HostCallback::advanceState,  HostCallback::abortProc};
  for (const SuiteEntry& e : kSuiteEntries) all.push_back(e.callback);
  return all;
}

FaultyHost::FaultyHost(FilterHost& host, Fault fault) {
  gState = State();
  gState.host = &host;
  gState.fault = fault;
  HandleProcs* handles = HostHandleProcs();
  BufferProcs* buffers = HostBufferProcs();
  // The copies must be made before the wrappers are written in, or each wrapper would forward to
  // itself without end.
  gState.handles = *handles;
  gState.buffers = *buffers;
  handles->newProc = NewHandle;
  handles->lockProc = LockHandle;
  buffers->allocateProc = AllocateBuffer;
  buffers->lockProc = LockBuffer;
  gState.advance = host.record().advanceState;
  gState.abort = host.record().abortProc;
  host.record().advanceState = Advance;
  host.record().abortProc = Abort;

  // The log has to start empty, because the marks are indexes into it.
  ResetSuiteCalls();
  ClearSuiteFaults();
  SetSuiteCallLogging(true);
  if (const SuiteEntry* e = SuiteEntryOf(fault.callback))
    if (fault.call > 0) InjectSuiteFault(e->entry, fault.call, e->code);
}

FaultyHost::~FaultyHost() {
  *HostHandleProcs() = gState.handles;
  *HostBufferProcs() = gState.buffers;
  ClearSuiteFaults();
  SetSuiteCallLogging(false);
  ResetSuiteCalls();
  gState = State();
}

PluginMainProc FaultyHost::Entry(PluginMainProc plugin) {
  gState.plugin = plugin;
  return EntryPoint;
}

const std::vector<CallbackCall>& FaultyHost::Calls(HostCallback callback) const {
  if (const SuiteEntry* e = SuiteEntryOf(callback)) {
    // The suites keep their own log; each call is given the selector whose
    // call it fell in.
    std::vector<CallbackCall>& calls = gState.calls[callback];
    // The list is rebuilt from the log at each request, so asking twice does not double it.
    calls.clear();
    const std::vector<SuiteCall>& log = SuiteCallLog();
    for (size_t i = 0; i < log.size(); ++i) {
      if (log[i].entry != e->entry) continue;
      int16 selector = -1;
      // Marks are in ascending order, so the last one not beyond the call wins. With marks at 0
      // and 4, call 3 belongs to the first selector and call 5 to the second. Two marks at the
      // same index mean the earlier selector made no suite calls, and the later one takes it.
      for (const auto& mark : gState.logMarks)
        if (mark.first <= i) selector = mark.second;
      calls.push_back(CallbackCall{selector, false});
    }
  }
  return gState.calls[callback];
}
