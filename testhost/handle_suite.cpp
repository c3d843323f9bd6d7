/*
 * Implements the handle operations over the C heap and offers them both as a proc table and as
 * direct host calls. A Handle is the address of a HandleBlock, and gLive holds the blocks still
 * alive. Operations on an existing handle go through BlockOf first, and those that add, remove or
 * lock a block bring gCounts back in step with the set.
 */
#include "handle_suite.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <set>

namespace {

// data must stay the first member: a Handle is this block's address cast, so dereferencing it has
// to yield the data pointer.
struct HandleBlock {
  char* data;   // the master pointer: a Handle points here
  int32 size;
  int lockCount;
};

std::set<HandleBlock*> gLive;
HandleCounts gCounts;
int gRefusals = 0;

// The address is looked up, not followed, so a disposed or foreign handle gives nullptr without
// its memory being read.
HandleBlock* BlockOf(Handle h) {
  if (!h) return nullptr;
  HandleBlock* b = reinterpret_cast<HandleBlock*>(h);
  return gLive.count(b) ? b : nullptr;
}

int CountLocked() {
  int n = 0;
  for (HandleBlock* b : gLive) n += b->lockCount > 0;
  return n;
}

Handle PI_CDECL NewHandleProc(int32 size) { return HostNewHandle(size); }

void PI_CDECL DisposeHandleProc(Handle h) { HostDisposeHandle(h); }

int32 PI_CDECL GetHandleSizeProc(Handle h) { return HostGetHandleSize(h); }

OSErr PI_CDECL SetHandleSizeProc(Handle h, int32 newSize) {
  HandleBlock* b = BlockOf(h);
  if (!b) return nilHandleErr;
  if (newSize < 0) return paramErr;
  // A locked block must not move: its address is in the plug-in's hands.
  if (b->lockCount > 0 && newSize > b->size) return memFullErr;
  // Shrinking keeps the allocation and changes just the recorded size, so the address holds even
  // while locked.
  if (newSize <= b->size) {
    b->size = newSize;
    return noErr;
  }
  char* grown = static_cast<char*>(std::realloc(b->data, size_t(newSize)));
  if (!grown) return memFullErr;
  // Growing from 10 to 16 clears bytes 10 to 15, which may hold old data from before a shrink.
  std::memset(grown + b->size, 0, size_t(newSize - b->size));
  b->data = grown;
  b->size = newSize;
  return noErr;
}

Ptr PI_CDECL LockHandleProc(Handle h, Boolean) {
  HandleBlock* b = BlockOf(h);
  ++gCounts.lockCalls;
  if (!b) return nullptr;
  // Locks nest: after two locks it takes two unlocks before the block may grow.
  ++b->lockCount;
  gCounts.locked = CountLocked();
  return b->data;
}

void PI_CDECL UnlockHandleProc(Handle h) {
  HandleBlock* b = BlockOf(h);
  ++gCounts.unlockCalls;
  if (!b || b->lockCount == 0) return;
  --b->lockCount;
  gCounts.locked = CountLocked();
}

void PI_CDECL RecoverSpaceProc(int32) {}

HandleProcs gProcs = {
    kCurrentHandleProcsVersion,
    kCurrentHandleProcsCount,
    NewHandleProc,
    DisposeHandleProc,
    GetHandleSizeProc,
    SetHandleSizeProc,
    LockHandleProc,
    UnlockHandleProc,
    RecoverSpaceProc,
    DisposeHandleProc,   // a regular handle is one of ours too
};

}  // namespace

HandleProcs* HostHandleProcs() { return &gProcs; }

HandleCounts HostHandleCounts() { return gCounts; }

void RefuseHandles(int n) { gRefusals = n > 0 ? n : 0; }

void ResetHandleSuite() {
  for (HandleBlock* b : gLive) {
    std::free(b->data);
    delete b;
  }
  gLive.clear();
  gCounts = HandleCounts();
  gRefusals = 0;
}

Handle HostNewHandle(int32 size) {
  if (size < 0) return nullptr;
  if (gRefusals > 0) {
    --gRefusals;
    return nullptr;
  }
  // Zero-filled, and never a NULL master pointer, also for size 0.
  char* data = static_cast<char*>(std::calloc(size_t(size) + 1, 1));
  if (!data) return nullptr;
  HandleBlock* b = new (std::nothrow) HandleBlock{data, size, 0};
  // The insert can throw; a block missing from gLive would be refused everywhere, so it is deleted
  // and the request fails as a whole.
  try {
    if (b) gLive.insert(b);
  } catch (...) {
    delete b;
    b = nullptr;
  }
  if (!b) {
    std::free(data);
    return nullptr;
  }
  ++gCounts.allocated;
  gCounts.outstanding = int(gLive.size());
  return reinterpret_cast<Handle>(b);
}

void HostDisposeHandle(Handle h) {
  HandleBlock* b = BlockOf(h);
  if (!b) return;
  gLive.erase(b);
  std::free(b->data);
  delete b;
  ++gCounts.disposed;
  gCounts.outstanding = int(gLive.size());
  // A locked block is disposed of too, so the locked count is taken again.
  gCounts.locked = CountLocked();
}

int32 HostGetHandleSize(Handle h) {
  HandleBlock* b = BlockOf(h);
  return b ? b->size : 0;
}

bool HostIsHandle(Handle h) { return BlockOf(h) != nullptr; }

int HostHandleLockCount(Handle h) {
  HandleBlock* b = BlockOf(h);
  return b ? b->lockCount : 0;
}
