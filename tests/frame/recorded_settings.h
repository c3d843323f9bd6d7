// A descriptor registry for the handler tests: at most one recorded entry
// (unit floats by key and the flag), a count of registrations, and a result
// that Register can be told to fail with.
#pragma once

#include <map>

#include "fake_host.h"

namespace recorded {

extern bool hasEntry;                         // Get hands out a descriptor
extern std::map<DescriptorKeyID, double> floats;
extern Boolean flag;
extern bool hasFlag;
extern OSErr registerResult;
extern int registerCalls;

// Clears the entry and offers both suites through the host's basic suite.
void Install(FakeHost& host);

}  // namespace recorded
