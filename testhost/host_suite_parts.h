// What the test host's suite files share among themselves: descriptor
// items, the live descriptors, the settings file format and the call log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostapi.h"

struct DescriptorItem {
  DescriptorKeyID key;
  DescriptorTypeID type;    // typeUnitFloat or typeBoolean
  DescriptorUnitID unit;    // unit floats only
  double number;            // unit floats only
  Boolean flag;             // booleans only, the byte as given
};

// Bounds shared by the suites and the settings file, so that whatever the
// host accepts it can also read back.
constexpr std::size_t kMaxDescriptorItems = 1024;
constexpr std::size_t kMaxRegistryEntries = 1024;
constexpr std::size_t kMaxRegistryKeyBytes = 255;
constexpr std::size_t kMaxSettingsFileBytes = 4u << 20;

// Live descriptors (action_descriptor.cpp).
PIActionDescriptor NewLiveDescriptor(std::vector<DescriptorItem> items);
// NULL when descriptor is not one the host handed out and still holds.
std::vector<DescriptorItem>* LiveDescriptorItems(PIActionDescriptor descriptor);
int LiveDescriptorCount();
std::string DescriptorName(PIActionDescriptor descriptor);
const PSActionDescriptorProcs* HostActionDescriptorSuite();

// The registry suite (descriptor_registry.cpp) and the access suite
// (plugin_access_suite.cpp).
const PSDescriptorRegistryProcs* HostDescriptorRegistrySuite();
const SPAccessSuite* HostAccessSuite();

// Settings file (settings_file.cpp).
struct StoredEntry {
  std::string key;
  std::vector<DescriptorItem> items;
};
std::vector<uint8_t> EncodeSettings(const std::vector<StoredEntry>& entries);
// False, with the reason, for anything that is not a whole, sound file of ours.
bool DecodeSettings(const uint8_t* data, std::size_t size, std::vector<StoredEntry>* entries,
                    std::string* reason);
// Missing file: empty, no report. Damaged or foreign file: reported on
// stderr, empty.
std::vector<StoredEntry> LoadSettingsFile();
// Written to a temporary file, then moved over the old one in one step.
bool SaveSettingsFile(const std::vector<StoredEntry>& entries);

// Call log (suite_call_log.cpp): counts and logs one call of entry and
// returns the injected fault for it, or 0.
int32 EnterSuiteCall(const char* entry, const std::string& args);
std::string KeyText(uint32 fourCC);
