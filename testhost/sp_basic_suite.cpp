// The host's basic suite: it serves the registry, action descriptor and
// access suites by name and version, and memory blocks from the C heap,
// keeping count of what is outstanding so that tests can see leaks.
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "host_suite_parts.h"
#include "host_suites.h"

namespace {

// Larger requests are refused as a host with finite memory would; they are
// never passed on to malloc.
constexpr size_t kMaxBlockBytes = size_t(1) << 30;

struct BasicSuiteState {
  std::set<void*> blocks;
  std::map<std::string, int> acquired;   // by "name/version"
  int acquiredTotal = 0;
};

BasicSuiteState& State() {
  static BasicSuiteState state;
  return state;
}

std::string Text(const char* s) { return s != nullptr ? s : "(null)"; }

std::string AcquireKey(const char* name, int32 version) {
  return std::string(name) + "/" + std::to_string(version);
}

const void* ServedSuite(const char* name, int32 version) {
  if (std::strcmp(name, kPSDescriptorRegistrySuite) == 0 &&
      version == kPSDescriptorRegistrySuiteVersion)
    return HostDescriptorRegistrySuite();
  if (std::strcmp(name, kPSActionDescriptorSuite) == 0 &&
      version == kPSActionDescriptorSuiteVersion)
    return HostActionDescriptorSuite();
  if (std::strcmp(name, kSPAccessSuite) == 0 && version == kSPAccessSuiteVersion)
    return HostAccessSuite();
  return nullptr;
}

SPErr PI_CDECL AcquireSuite(const char* name, int32 version, const void** suite) {
  if (SPErr fault = EnterSuiteCall("AcquireSuite", Text(name) + ", " + std::to_string(version)))
    return fault;
  if (name == nullptr || suite == nullptr) return kSPBadParameterError;
  const void* served = ServedSuite(name, version);
  if (served == nullptr) return kSPSuiteNotFoundError;
  *suite = served;
  ++State().acquired[AcquireKey(name, version)];
  ++State().acquiredTotal;
  return kSPNoError;
}

SPErr PI_CDECL ReleaseSuite(const char* name, int32 version) {
  if (SPErr fault = EnterSuiteCall("ReleaseSuite", Text(name) + ", " + std::to_string(version)))
    return fault;
  if (name == nullptr) return kSPBadParameterError;
  auto it = State().acquired.find(AcquireKey(name, version));
  // A release without a matching acquisition is the plug-in's fault.
  if (it == State().acquired.end() || it->second == 0) return kSPBadParameterError;
  --it->second;
  --State().acquiredTotal;
  return kSPNoError;
}

SPBoolean PI_CDECL IsEqual(const char* token1, const char* token2) {
  EnterSuiteCall("IsEqual", Text(token1) + ", " + Text(token2));
  if (token1 == nullptr || token2 == nullptr) return token1 == token2;
  return std::strcmp(token1, token2) == 0;
}

SPErr PI_CDECL AllocateBlock(size_t size, void** block) {
  if (SPErr fault = EnterSuiteCall("AllocateBlock", std::to_string(size))) return fault;
  if (block == nullptr) return kSPBadParameterError;
  *block = nullptr;
  if (size > kMaxBlockBytes) return kSPOutOfMemoryError;
  void* p = std::malloc(size != 0 ? size : 1);
  if (p == nullptr) return kSPOutOfMemoryError;
  State().blocks.insert(p);
  *block = p;
  return kSPNoError;
}

SPErr PI_CDECL FreeBlock(void* block) {
  if (SPErr fault = EnterSuiteCall("FreeBlock", block != nullptr ? "block" : "NULL")) return fault;
  if (block == nullptr) return kSPNoError;
  // A block the host never gave out (or already took back) is not freed.
  if (State().blocks.erase(block) == 0) return kSPBadParameterError;
  std::free(block);
  return kSPNoError;
}

SPErr PI_CDECL ReallocateBlock(void* block, size_t newSize, void** newBlock) {
  if (SPErr fault = EnterSuiteCall("ReallocateBlock", std::to_string(newSize))) return fault;
  if (newBlock == nullptr) return kSPBadParameterError;
  if (block != nullptr && State().blocks.count(block) == 0) return kSPBadParameterError;
  if (newSize > kMaxBlockBytes) return kSPOutOfMemoryError;
  void* p = std::realloc(block, newSize != 0 ? newSize : 1);
  if (p == nullptr) return kSPOutOfMemoryError;   // the old block stays valid
  if (block != nullptr) State().blocks.erase(block);
  State().blocks.insert(p);
  *newBlock = p;
  return kSPNoError;
}

SPErr PI_CDECL Undefined() {
  EnterSuiteCall("Undefined", "");
  return kSPUnimplementedError;
}

SPBasicSuite gHostBasicSuite = {AcquireSuite, ReleaseSuite, IsEqual, AllocateBlock,
                                FreeBlock,    ReallocateBlock, Undefined};

}  // namespace

SPBasicSuite* HostBasicSuite() { return &gHostBasicSuite; }

HostSuiteCounts GetHostSuiteCounts() {
  return HostSuiteCounts{static_cast<int>(State().blocks.size()), LiveDescriptorCount(),
                         State().acquiredTotal};
}
