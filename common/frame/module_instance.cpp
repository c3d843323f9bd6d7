#include "module_instance.h"

#include "suite_holders.h"

void* gModuleInstance = nullptr;

void* GetModuleInstance(void* plugInRef) {
  if (plugInRef == nullptr) return gModuleInstance;

  SPAccessRef access = nullptr;
  if (gAccessSuite.suite == nullptr) gAccessSuite.Acquire();
  const SPAccessSuite* suite = gAccessSuite.suite;
  // A host that hands out an empty table is treated like a failed lookup.
  if (suite == nullptr || suite->GetPluginAccess == nullptr || suite->GetAccessInfo == nullptr)
    return gModuleInstance;
  if (suite->GetPluginAccess(static_cast<SPPluginRef>(plugInRef), &access) != kSPNoError ||
      access == nullptr)
    return gModuleInstance;

  // The host fills the whole record (12 bytes on Windows), not only the two
  // handles we look at.
  SPPlatformAccessInfo info = {};
  if (suite->GetAccessInfo(access, &info) != kSPNoError) {
    gModuleInstance = nullptr;
    return nullptr;
  }
  gModuleInstance = info.resourceAccess != nullptr ? info.resourceAccess : info.defaultAccess;
  return gModuleInstance;
}
