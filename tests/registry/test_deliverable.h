// The registry key of the test's deliverable can be switched between the
// two plug-ins' keys, so that one program sees both entries.
#pragma once

constexpr const char* kTovricKey = "d9543b0c-3c91-11d4-97bc-00b0d0204904";
constexpr const char* kPellimarKey = "d9543b0c-3c91-11d4-97bc-00b0d0204908";

void UseRegistryKey(const char* key);
