/*
 * Defines the deliverable's bindings with only a registry key set, kept in a writable buffer so
 * that UseRegistryKey can change it in place.
 */
#include "test_deliverable.h"

#include <cstring>

#include "deliverable.h"

namespace {
char gRegistryKey[64] = "d9543b0c-3c91-11d4-97bc-00b0d0204904";
}

const DeliverableBindings gDeliverable = {nullptr, nullptr, nullptr, nullptr,
                                          gRegistryKey, nullptr, nullptr};

void UseRegistryKey(const char* key) {
  std::strncpy(gRegistryKey, key, sizeof gRegistryKey - 1);
}
