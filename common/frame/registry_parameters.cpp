// The settings recorded in the host's descriptor registry under the
// plug-in's own key, so that the next run starts from the last accepted
// settings. Each call acquires its two suites for its own duration and frees
// the descriptor it holds on every path.
#include "deliverable.h"
#include "frame.h"
#include "settings_items.h"

namespace {

// The host suites of one call; pointers start NULL and are given back on
// every path where they were handed out.
struct RegistryCall {
  SPBasicSuite* basic = nullptr;
  const PSDescriptorRegistryProcs* registry = nullptr;
  const PSActionDescriptorProcs* descriptors = nullptr;
  PIActionDescriptor descriptor = nullptr;

  int32 AcquireSuites() {
    int32 code = basic->AcquireSuite(kPSDescriptorRegistrySuite, kPSDescriptorRegistrySuiteVersion,
                                     reinterpret_cast<const void**>(&registry));
    if (code != kSPNoError) return code;
    return basic->AcquireSuite(kPSActionDescriptorSuite, kPSActionDescriptorSuiteVersion,
                               reinterpret_cast<const void**>(&descriptors));
  }

  // A host that reports success but hands out a table without the entries
  // we call cannot record settings.
  bool CanRead() const {
    return registry != nullptr && descriptors != nullptr && registry->Get != nullptr &&
           descriptors->Free != nullptr && descriptors->GetUnitFloat != nullptr &&
           descriptors->GetBoolean != nullptr;
  }
  bool CanWrite() const {
    return registry != nullptr && descriptors != nullptr && registry->Register != nullptr &&
           descriptors->Make != nullptr && descriptors->Free != nullptr &&
           descriptors->PutUnitFloat != nullptr && descriptors->PutBoolean != nullptr;
  }

  ~RegistryCall() {
    if (descriptor != nullptr) descriptors->Free(descriptor);
    if (registry != nullptr)
      basic->ReleaseSuite(kPSDescriptorRegistrySuite, kPSDescriptorRegistrySuiteVersion);
    if (descriptors != nullptr)
      basic->ReleaseSuite(kPSActionDescriptorSuite, kPSActionDescriptorSuiteVersion);
  }
};

SPBasicSuite* CallBasicSuite() {
  if (gFilterRecord == nullptr) return nullptr;
  SPBasicSuite* basic = gFilterRecord->sSPBasic;
  if (basic == nullptr || basic->AcquireSuite == nullptr || basic->ReleaseSuite == nullptr)
    return nullptr;
  return basic;
}

int32 ReadItems(const PSActionDescriptorProcs* descriptors, PIActionDescriptor descriptor) {
  for (const SettingsFloatItem& item : kSettingsFloatItems) {
    DescriptorUnitID unit = 0;
    double value = 0.0;
    // Sign-extended: the suite answers with a 16-bit code.
    int32 code = descriptors->GetUnitFloat(descriptor, item.key, &unit, &value);
    if (code != noErr) return code;
    gParameters->*item.field = static_cast<float>(value);  // the unit is not looked at
  }
  Boolean flag = 0;
  int32 code = descriptors->GetBoolean(descriptor, kSettingsFlagKey, &flag);
  if (code == noErr) gParameters->ignS = flag;
  return code;
}

int32 WriteItems(const PSActionDescriptorProcs* descriptors, PIActionDescriptor descriptor) {
  for (const SettingsFloatItem& item : kSettingsFloatItems) {
    int32 code = descriptors->PutUnitFloat(descriptor, item.key, unitPercent,
                                           static_cast<double>(gParameters->*item.field));
    if (code != noErr) return code;
  }
  return descriptors->PutBoolean(descriptor, kSettingsFlagKey, gParameters->ignS);
}

}  // namespace

int32 ReadRegistryParameters() {
  SPBasicSuite* basic = CallBasicSuite();
  if (basic == nullptr) return errPlugInHostInsufficient;
  RegistryCall call;
  call.basic = basic;
  int32 code = call.AcquireSuites();
  if (code != kSPNoError) return code;
  if (!call.CanRead()) return errPlugInHostInsufficient;
  code = call.registry->Get(gDeliverable.registryKey, &call.descriptor);
  if (code != noErr || call.descriptor == nullptr) return code;  // NULL: nothing recorded
  return ReadItems(call.descriptors, call.descriptor);
}

int32 WriteRegistryParameters() {
  SPBasicSuite* basic = CallBasicSuite();
  if (basic == nullptr) return errPlugInHostInsufficient;
  RegistryCall call;
  call.basic = basic;
  int32 code = call.AcquireSuites();
  if (code != kSPNoError) return code;
  if (!call.CanWrite()) return errPlugInHostInsufficient;
  code = call.descriptors->Make(&call.descriptor);
  if (code != noErr) return code;
  code = WriteItems(call.descriptors, call.descriptor);
  if (code != noErr) return code;
  return call.registry->Register(gDeliverable.registryKey, call.descriptor, true);
}
