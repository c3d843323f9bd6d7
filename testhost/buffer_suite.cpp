/*
 * Hands out zero-filled heap blocks through a table of callbacks and keeps an account of them. A
 * BufferID is the address of a BufferBlock, and gLive holds the addresses still valid, so a
 * callback given an id looks it up there before following it. Allocating, locking, unlocking and
 * freeing each end in Recount, whose byte total is set against gAllowance to decide the next
 * request.
 */
#include "buffer_suite.h"

#include <cstdlib>
#include <new>
#include <set>

namespace {

struct BufferBlock {
  char* data;
  int32 size;
  int lockCount;
};

std::set<BufferBlock*> gLive;
BufferCounts gCounts;
int gRefusals = 0;
int64 gAllowance = int64(512) << 20;

BufferBlock* BlockOf(BufferID id) {
  if (!id) return nullptr;
  BufferBlock* b = static_cast<BufferBlock*>(id);
  return gLive.count(b) ? b : nullptr;
}

void Recount() {
  gCounts.outstanding = int(gLive.size());
  gCounts.locked = 0;
  gCounts.bytesOutstanding = 0;
  for (BufferBlock* b : gLive) {
    gCounts.locked += b->lockCount > 0;
    gCounts.bytesOutstanding += b->size;
  }
}

OSErr PI_CDECL AllocateProc(int32 size, BufferID* id) {
  if (!id) return paramErr;
  *id = nullptr;
  if (size < 0) return paramErr;
  if (gRefusals > 0) {
    --gRefusals;
    return memFullErr;
  }
  // The subtraction is done in 64 bits and may go negative when the allowance was lowered under
  // live buffers; then even a request for 0 bytes is refused.
  if (int64(size) > gAllowance - gCounts.bytesOutstanding) return memFullErr;
  // The extra byte makes a request for 0 bytes a real allocation, and it is not counted in size.
  char* data = static_cast<char*>(std::calloc(size_t(size) + 1, 1));
  BufferBlock* b = data ? new (std::nothrow) BufferBlock{data, size, 0} : nullptr;
  // Inserting into the set can throw, and the exception must not travel into the plug-in that
  // called; it ends as memFullErr with both allocations released.
  try {
    if (b) gLive.insert(b);
  } catch (...) {
    delete b;
    b = nullptr;
  }
  if (!b) {
    std::free(data);
    return memFullErr;
  }
  ++gCounts.allocated;
  Recount();
  *id = b;
  return noErr;
}

Ptr PI_CDECL LockProc(BufferID id, Boolean) {
  ++gCounts.lockCalls;
  BufferBlock* b = BlockOf(id);
  if (!b) return nullptr;
  ++b->lockCount;
  Recount();
  return b->data;
}

void PI_CDECL UnlockProc(BufferID id) {
  ++gCounts.unlockCalls;
  BufferBlock* b = BlockOf(id);
  // Surplus unlocks are counted as calls but never take lockCount below zero.
  if (!b || b->lockCount == 0) return;
  --b->lockCount;
  Recount();
}

void PI_CDECL FreeProc(BufferID id) {
  BufferBlock* b = BlockOf(id);
  if (!b) return;
  gLive.erase(b);
  std::free(b->data);
  delete b;
  ++gCounts.freed;
  Recount();
}

int32 PI_CDECL SpaceProc() {
  int64 left = gAllowance - gCounts.bytesOutstanding;
  if (left < 0) return 0;
  // The answer is an int32, so the default allowance of 536870912 bytes passes whole, while
  // 4294967296 free bytes are reported as 2147483647.
  return left > 0x7FFFFFFF ? 0x7FFFFFFF : int32(left);
}

BufferProcs gProcs = {
    kCurrentBufferProcsVersion,
    kCurrentBufferProcsCount,
    AllocateProc,
    LockProc,
    UnlockProc,
    FreeProc,
    SpaceProc,
    nullptr,   // the newer entries are not offered
    nullptr,
    nullptr,
};

}  // namespace

BufferProcs* HostBufferProcs() { return &gProcs; }

BufferCounts HostBufferCounts() { return gCounts; }

void SetBufferAllowance(int64 bytes) { gAllowance = bytes < 0 ? 0 : bytes; }

int64 BufferAllowance() { return gAllowance; }

void RefuseBuffers(int n) { gRefusals = n > 0 ? n : 0; }

void ResetBufferSuite() {
  for (BufferBlock* b : gLive) {
    std::free(b->data);
    delete b;
  }
  gLive.clear();
  gCounts = BufferCounts();
  gRefusals = 0;
}
