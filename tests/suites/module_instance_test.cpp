// GetModuleInstance through the test host's access suite: the recorded
// instance, the lookups and their failures. The host fills the whole
// platform access record; under the sanitizers a short buffer would show.
#include <gtest/gtest.h>

#include "host_suites.h"
#include "module_instance.h"
#include "plugin_globals.h"
#include "suite_holders.h"

namespace {

int gLibrary = 0;
int gResources = 0;
// One past gLibrary: a non-null address that differs from &gLibrary. It is compared and never read
// through.
void* const kRecorded = &gLibrary + 1;

// Starts each test with kRecorded as the module instance, so an untouched global can be told from
// one that was replaced or cleared.
class ModuleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gBasicSuite = HostBasicSuite();
    gModuleInstance = kRecorded;
    ClearSuiteFaults();
    ResetSuiteCalls();
  }
  void TearDown() override {
    ClearSuiteFaults();
    // The holder releases through gBasicSuite, so this comes before that pointer is cleared. A
    // holder released without a basic suite keeps its table and would carry it into the next test.
    gAccessSuite.Release();
    gBasicSuite = nullptr;
    gModuleInstance = nullptr;
  }
};

TEST_F(ModuleInstanceTest, NullReferenceGivesTheRecordedInstanceWithoutAsking) {
  SetSuiteCallLogging(true);
  EXPECT_EQ(GetModuleInstance(nullptr), kRecorded);
  EXPECT_EQ(GetModuleInstance(nullptr), kRecorded);
  EXPECT_TRUE(SuiteCallLog().empty());
  EXPECT_EQ(gAccessSuite.suite, nullptr);
}

TEST_F(ModuleInstanceTest, TheResourceInstanceIsPreferredWhenTheHostHasOne) {
  EXPECT_EQ(GetModuleInstance(HostPluginRef(&gLibrary)), &gLibrary);
  EXPECT_EQ(GetModuleInstance(HostPluginRef(&gLibrary, &gResources)), &gResources);
  // A null reference gives back what the last call stored, so &gResources has replaced kRecorded
  // by now.
  EXPECT_EQ(GetModuleInstance(nullptr), &gResources);
  EXPECT_NE(gAccessSuite.suite, nullptr) << "acquired once, kept until unload";
}

TEST_F(ModuleInstanceTest, AFailedLookupKeepsTheInstanceAFailedQueryClearsIt) {
  int unknown = 0;
  EXPECT_EQ(GetModuleInstance(&unknown), kRecorded) << "a reference the host does not know";
  InjectSuiteFault("GetPluginAccess", 2, kSPBadParameterError);
  EXPECT_EQ(GetModuleInstance(HostPluginRef(&gLibrary)), kRecorded);
  EXPECT_EQ(GetModuleInstance(nullptr), kRecorded);

  // Here the lookup succeeds and the step after it fails. That stores null, so the null reference
  // below no longer gives kRecorded.
  InjectSuiteFault("GetAccessInfo", 1, kSPBadParameterError);
  EXPECT_EQ(GetModuleInstance(HostPluginRef(&gLibrary)), nullptr);
  EXPECT_EQ(GetModuleInstance(nullptr), nullptr);
}

TEST_F(ModuleInstanceTest, AnAccessSuiteTheHostCannotGiveIsThrown) {
  InjectSuiteFault("AcquireSuite", 1, kSPSuiteNotFoundError);
  uint32 thrown = 0;
  try {
    GetModuleInstance(HostPluginRef(&gLibrary));
  } catch (uint32 code) {
    thrown = code;
  }
  EXPECT_EQ(thrown, uint32(kSPSuiteNotFoundError));
  EXPECT_EQ(gAccessSuite.lastError, kSPSuiteNotFoundError);
  // The throw leaves before the recorded instance is touched.
  EXPECT_EQ(gModuleInstance, kRecorded);
}

}  // namespace
