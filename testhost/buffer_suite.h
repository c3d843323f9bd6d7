// The host's buffers for the plug-in (its preview buffers), with counts and
// an allowance: a request beyond the space left is refused.
#pragma once

#include "filter_record.h"

struct BufferCounts {
  int allocated = 0;     // buffers made since the last reset
  int freed = 0;
  int outstanding = 0;   // alive now
  int locked = 0;        // alive and locked
  int lockCalls = 0;
  int unlockCalls = 0;
  int64 bytesOutstanding = 0;
};

BufferProcs* HostBufferProcs();
BufferCounts HostBufferCounts();
// Total bytes the buffers may hold at one time (the spaceProc answer is
// what is left of it).
void SetBufferAllowance(int64 bytes);
int64 BufferAllowance();
// Refuses the next n allocations (memFullErr).
void RefuseBuffers(int n);
// Frees every buffer still alive and zeroes the counts; keeps the allowance.
void ResetBufferSuite();
