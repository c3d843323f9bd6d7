// The host's handles, backed by its own memory: a handle points to a master
// pointer (some plug-ins dereference it directly), followed by the size and
// the lock count. Every handle the suite gave out is known, so a handle it
// did not make is refused instead of followed.
#pragma once

#include "filter_record.h"

struct HandleCounts {
  int allocated = 0;     // handles made since the last reset
  int disposed = 0;
  int outstanding = 0;   // alive now
  int locked = 0;        // alive with a lock count above zero
  int lockCalls = 0;
  int unlockCalls = 0;
};

HandleProcs* HostHandleProcs();
HandleCounts HostHandleCounts();
// Refuses the next n new-handle requests (newProc answers NULL).
void RefuseHandles(int n);
// Disposes of every handle still alive and zeroes the counts.
void ResetHandleSuite();

// The same operations, for the host's own use.
Handle HostNewHandle(int32 size);
void HostDisposeHandle(Handle h);
int32 HostGetHandleSize(Handle h);
bool HostIsHandle(Handle h);
int HostHandleLockCount(Handle h);
