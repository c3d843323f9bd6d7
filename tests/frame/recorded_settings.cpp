/*
 * Answers the action descriptor and registry suites from namespace-level variables that a test
 * sets. Get hands out one fixed descriptor while hasEntry is on, and the getters then read floats
 * and flag without looking at which descriptor they were given. Writes are accepted and dropped,
 * but Register counts its calls and answers registerResult. The variables outlive a host, so
 * Install must run before each test.
 */
#include "recorded_settings.h"

namespace recorded {

bool hasEntry = false;
std::map<DescriptorKeyID, double> floats;
Boolean flag = 0;
bool hasFlag = false;
OSErr registerResult = noErr;
int registerCalls = 0;

namespace {

// The one descriptor this registry hands out.
int token = 0;
// The address serves only as a non-null marker; no function here reads through it.
PIActionDescriptor Descriptor() { return reinterpret_cast<PIActionDescriptor>(&token); }

OSErr PI_CDECL Make(PIActionDescriptor* d) {
  *d = Descriptor();
  return noErr;
}
OSErr PI_CDECL Free(PIActionDescriptor) { return noErr; }
OSErr PI_CDECL PutUnitFloat(PIActionDescriptor, DescriptorKeyID, DescriptorUnitID, double) {
  return noErr;
}
OSErr PI_CDECL PutBoolean(PIActionDescriptor, DescriptorKeyID, Boolean) { return noErr; }
OSErr PI_CDECL GetUnitFloat(PIActionDescriptor, DescriptorKeyID key, DescriptorUnitID* unit,
                            double* value) {
  auto it = floats.find(key);
  // A key that is not in the map is reported as missing, and the output arguments stay untouched.
  if (it == floats.end()) return errMissingParameter;
  *unit = unitPercent;
  *value = it->second;
  return noErr;
}
OSErr PI_CDECL GetBoolean(PIActionDescriptor, DescriptorKeyID, Boolean* value) {
  if (!hasFlag) return errMissingParameter;
  *value = flag;
  return noErr;
}
OSErr PI_CDECL Register(const char*, PIActionDescriptor, Boolean) {
  registerCalls++;
  return registerResult;
}
OSErr PI_CDECL Get(const char*, PIActionDescriptor* d) {
  *d = hasEntry ? Descriptor() : nullptr;
  // Having no entry still counts as success; the null descriptor is what tells the caller.
  return noErr;
}

PSActionDescriptorProcs descriptorSuite;
PSDescriptorRegistryProcs registrySuite;

}  // namespace

void Install(FakeHost& host) {
  hasEntry = false;
  floats.clear();
  flag = 0;
  hasFlag = false;
  registerResult = noErr;
  registerCalls = 0;
  // Emptied first, so suite functions that are not assigned below stay null.
  descriptorSuite = PSActionDescriptorProcs{};
  descriptorSuite.Make = Make;
  descriptorSuite.Free = Free;
  descriptorSuite.PutUnitFloat = PutUnitFloat;
  descriptorSuite.PutBoolean = PutBoolean;
  descriptorSuite.GetUnitFloat = GetUnitFloat;
  descriptorSuite.GetBoolean = GetBoolean;
  registrySuite = PSDescriptorRegistryProcs{Register, nullptr, Get};
  host.AddSuite(kPSActionDescriptorSuite, kPSActionDescriptorSuiteVersion, &descriptorSuite);
  host.AddSuite(kPSDescriptorRegistrySuite, kPSDescriptorRegistrySuiteVersion, &registrySuite);
}

}  // namespace recorded
