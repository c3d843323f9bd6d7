// The host's plug-in access suite, used to find a plug-in's own library.
#pragma once

#include "pitypes.h"

// Both structs stay undefined, so the references can only be passed on, and the compiler rejects
// one given in place of the other.
typedef struct SPOpaquePlugin* SPPluginRef;
typedef struct SPOpaqueAccess* SPAccessRef;

// Library information on Windows: three fields, 12 bytes.
struct SPPlatformAccessInfo {
  void* defaultAccess;    // the plug-in library's module handle
  void* resourceAccess;   // NULL unless the host redirected resources
  uint32 lastAccessTicks;
};

#define kSPAccessSuite "SP Access Suite"
#define kSPAccessSuiteVersion 3

// Mirrors the host's table slot by slot. The void* entries are not called but must stay, or the
// typed ones after them would move.
struct SPAccessSuite {
  void* AcquirePlugin;                                                       // 1
  void* ReleasePlugin;                                                       // 2
  // The access reference it hands out is what GetAccessInfo takes as its first argument.
  SPErr(PI_CDECL* GetPluginAccess)(SPPluginRef plugin, SPAccessRef* access);  // 3
  void* GetAccessPlugin;                                                     // 4
  void* GetAccessEntry;                                                      // 5
  void* GetAccessCount;                                                      // 6
  // Fills a structure supplied by the caller.
  SPErr(PI_CDECL* GetAccessInfo)(SPAccessRef access, SPPlatformAccessInfo* info);  // 7
  void* GetPluginResourceAccess;                                             // 8
  void* SetPluginResourceAccess;                                             // 9
  void* CallPlugin;                                                          // 10
  void* GetCurrentPlugin;                                                    // 11
  void* SetCurrentPlugin;                                                    // 12
};

#if defined(__i386__) || defined(_M_IX86)
// Checked only on 32-bit x86, where a pointer takes 4 bytes: slot 3 lies at 2 * 4 = 8 and slot 7
// at 6 * 4 = 24.
static_assert(sizeof(SPPlatformAccessInfo) == 12, "SPPlatformAccessInfo is 12 bytes");
static_assert(offsetof(SPAccessSuite, GetPluginAccess) == 8, "GetPluginAccess at 8");
static_assert(offsetof(SPAccessSuite, GetAccessInfo) == 24, "GetAccessInfo at 24");
#endif
