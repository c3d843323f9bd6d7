// The host's basic suite: suite acquisition and memory blocks.
#pragma once

#include "pitypes.h"

struct SPBasicSuite {
  // On success the suite's function table is stored through the last argument. Each acquisition is
  // balanced by ReleaseSuite with the same name and version.
  SPErr(PI_CDECL* AcquireSuite)(const char* name, int32 version, const void** suite);
  SPErr(PI_CDECL* ReleaseSuite)(const char* name, int32 version);
  SPBoolean(PI_CDECL* IsEqual)(const char* token1, const char* token2);
  SPErr(PI_CDECL* AllocateBlock)(size_t size, void** block);
  SPErr(PI_CDECL* FreeBlock)(void* block);
  // The block may move, so continue with the pointer stored in newBlock.
  SPErr(PI_CDECL* ReallocateBlock)(void* block, size_t newSize, void** newBlock);
  SPErr(PI_CDECL* Undefined)(void);
};

#if defined(__i386__) || defined(_M_IX86)
static_assert(offsetof(SPBasicSuite, AllocateBlock) == 12, "AllocateBlock at 12");
static_assert(sizeof(SPBasicSuite) == 28, "SPBasicSuite is 28 bytes");
#endif
