// The test exports of SuiteProbe.dll, a test build of the plug-in library
// that reaches the suite holders, the module instance and the replaced
// global operator new from outside.
#pragma once

#include "hostapi.h"

struct ProbeHolderState {
  const void* suite;
  int32 suiteVersion;
  const char* suiteName;
  int32 lastError;
};

extern "C" {
// The host's entry point, forwarded.
typedef void(PI_CDECL* ProbePluginMainProc)(int16 selector, FilterRecord* record, intptr_t* data,
                                            int16* result);
// Holder row 1..16: Acquire, returning what it threw (0: nothing).
typedef uint32(PI_CDECL* ProbeAcquireProc)(int row);
typedef void(PI_CDECL* ProbeReleaseProc)(int row);
typedef void(PI_CDECL* ProbeHolderProc)(int row, ProbeHolderState* state);
// GetModuleInstance, with what it threw in *thrown.
typedef void*(PI_CDECL* ProbeGetModuleInstanceProc)(void* plugInRef, uint32* thrown);
typedef void(PI_CDECL* ProbeSetModuleInstanceProc)(void* instance);
// operator new and delete of size bytes (array: new char[size] and
// delete[]); returns the
// int16 thrown, 0 when the block was had and given back.
typedef int16(PI_CDECL* ProbeNewProc)(size_t size, int array);
}
