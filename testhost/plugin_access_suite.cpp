// The host's plug-in access suite: it tells a plug-in which library it was
// loaded from. Only the two lookups plug-ins use are served.
#include <memory>
#include <vector>

#include "host_suite_parts.h"
#include "host_suites.h"

namespace {

// The address of this record serves as both the plug-in reference and the access reference, so
// FindPlugin can look up either.
struct PluginAccess {
  SPPlatformAccessInfo info;
};

// Records are held by pointer so that their addresses, which plug-ins keep as references, stay the
// same when the vector grows.
std::vector<std::unique_ptr<PluginAccess>>& Plugins() {
  static std::vector<std::unique_ptr<PluginAccess>> plugins;
  return plugins;
}

// Compares addresses without following ref, so an unknown or null reference simply finds nothing.
PluginAccess* FindPlugin(const void* ref) {
  for (auto& plugin : Plugins())
    if (plugin.get() == ref) return plugin.get();
  return nullptr;
}

SPErr PI_CDECL GetPluginAccess(SPPluginRef plugin, SPAccessRef* access) {
  // A non-zero result from EnterSuiteCall becomes the answer at once, before any argument is used.
  if (SPErr fault = EnterSuiteCall("GetPluginAccess", plugin != nullptr ? "plugin" : "NULL"))
    return fault;
  if (access == nullptr) return kSPBadParameterError;
  PluginAccess* found = FindPlugin(plugin);
  *access = reinterpret_cast<SPAccessRef>(found);
  return found != nullptr ? kSPNoError : kSPBadParameterError;
}

SPErr PI_CDECL GetAccessInfo(SPAccessRef access, SPPlatformAccessInfo* info) {
  if (SPErr fault = EnterSuiteCall("GetAccessInfo", access != nullptr ? "access" : "NULL"))
    return fault;
  PluginAccess* found = FindPlugin(access);
  if (found == nullptr || info == nullptr) return kSPBadParameterError;
  *info = found->info;   // the whole record, lastAccessTicks included
  return kSPNoError;
}

// Stands in every slot that is not served, so that calling one returns an error code instead of
// jumping through a null pointer.
SPErr PI_CDECL NotServed() {
  EnterSuiteCall("NotServed", "");
  return kSPUnimplementedError;
}

SPAccessSuite MakeSuite() {
  void* notServed = reinterpret_cast<void*>(&NotServed);
  // Entries go by position and must follow the order of the suite's fields.
  SPAccessSuite suite = {notServed, notServed, GetPluginAccess, notServed,
                         notServed, notServed, GetAccessInfo,   notServed,
                         notServed, notServed, notServed,       notServed};
  return suite;
}

}  // namespace

const SPAccessSuite* HostAccessSuite() {
  static const SPAccessSuite suite = MakeSuite();
  return &suite;
}

void* HostPluginRef(void* module, void* resourceModule) {
  // A module already known keeps its record and thus its reference; only the resource module is
  // updated.
  for (auto& plugin : Plugins())
    if (plugin->info.defaultAccess == module) {
      plugin->info.resourceAccess = resourceModule;
      return plugin.get();
    }
  Plugins().push_back(std::make_unique<PluginAccess>(PluginAccess{{module, resourceModule, 1}}));
  return Plugins().back().get();
}
