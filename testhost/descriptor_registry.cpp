// The host's descriptor registry: descriptors kept under string keys for
// the life of the host, and those registered as persistent also in the
// host's settings file, rewritten whenever one of them changes.
#include <cstring>
#include <map>

#include "host_suite_parts.h"
#include "host_suites.h"

namespace {

// ioErr: the entry is registered but could not be made persistent.
constexpr OSErr kSettingsNotSaved = -36;

struct RegistryEntry {
  std::vector<DescriptorItem> items;
  bool persistent;
};

struct RegistryState {
  bool loaded = false;
  std::map<std::string, RegistryEntry> entries;
};

RegistryState& State() {
  static RegistryState state;
  return state;
}

// The settings file is read on the first registry call of a host instance.
std::map<std::string, RegistryEntry>& Entries() {
  RegistryState& state = State();
  if (!state.loaded) {
    state.loaded = true;
    state.entries.clear();
    for (StoredEntry& stored : LoadSettingsFile())
      state.entries[stored.key] = RegistryEntry{std::move(stored.items), true};
  }
  return state.entries;
}

bool SavePersistentEntries() {
  std::vector<StoredEntry> stored;
  for (const auto& [key, entry] : Entries())
    if (entry.persistent) stored.push_back(StoredEntry{key, entry.items});
  return SaveSettingsFile(stored);
}

std::string KeyArg(const char* key) { return key != nullptr ? key : "(null)"; }

bool UsableKey(const char* key) {
  return key != nullptr && key[0] != 0 && std::strlen(key) <= kMaxRegistryKeyBytes;
}

OSErr PI_CDECL Register(const char* key, PIActionDescriptor descriptor, Boolean isPersistent) {
  if (OSErr fault = OSErr(EnterSuiteCall("Register", KeyArg(key) + ", " +
                                                         DescriptorName(descriptor) + ", " +
                                                         std::to_string(isPersistent))))
    return fault;
  const std::vector<DescriptorItem>* items = LiveDescriptorItems(descriptor);
  if (!UsableKey(key) || items == nullptr) return paramErr;
  auto& entries = Entries();
  auto existing = entries.find(key);
  const bool wasPersistent = existing != entries.end() && existing->second.persistent;
  if (existing == entries.end() && entries.size() >= kMaxRegistryEntries) return memFullErr;
  // The registry keeps its own copy; the caller still frees its descriptor.
  entries[key] = RegistryEntry{*items, isPersistent != 0};
  if ((isPersistent != 0 || wasPersistent) && !SavePersistentEntries()) return kSettingsNotSaved;
  return noErr;
}

OSErr PI_CDECL Erase(const char* key) {
  if (OSErr fault = OSErr(EnterSuiteCall("Erase", KeyArg(key)))) return fault;
  if (key == nullptr) return paramErr;
  auto& entries = Entries();
  auto it = entries.find(key);
  if (it == entries.end()) return noErr;
  const bool wasPersistent = it->second.persistent;
  entries.erase(it);
  if (wasPersistent && !SavePersistentEntries()) return kSettingsNotSaved;
  return noErr;
}

OSErr PI_CDECL Get(const char* key, PIActionDescriptor* descriptor) {
  if (OSErr fault = OSErr(EnterSuiteCall("Get", KeyArg(key)))) return fault;
  if (key == nullptr || descriptor == nullptr) return paramErr;
  *descriptor = nullptr;   // nothing registered
  auto& entries = Entries();
  auto it = entries.find(key);
  // A copy the caller owns and frees.
  if (it != entries.end()) *descriptor = NewLiveDescriptor(it->second.items);
  return noErr;
}

const PSDescriptorRegistryProcs kRegistrySuite = {Register, Erase, Get};

}  // namespace

const PSDescriptorRegistryProcs* HostDescriptorRegistrySuite() { return &kRegistrySuite; }

void ResetHostRegistry() {
  State().loaded = false;
  State().entries.clear();
}
