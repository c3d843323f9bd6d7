// The suite holders through the basic suite: acquisition, its failures and
// the release step. The unload order is checked on the real DLL
// (suite_probe_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "suite_holders.h"

namespace {

std::vector<std::string> gCalls;
// What FakeAcquire answers. Tests change it between two calls to let a later try succeed.
SPErr gAcquireResult = kSPNoError;
// Lends its address as a suite table. The tests compare that address and call nothing through it.
int gTable = 0;

// Logs the call before the result is looked at, so failed tries are counted too. On failure *suite
// stays untouched, as a host may leave it.
SPErr PI_CDECL FakeAcquire(const char* name, int32 version, const void** suite) {
  gCalls.push_back("acquire " + std::string(name) + " " + std::to_string(version));
  if (gAcquireResult == kSPNoError) *suite = &gTable;
  return gAcquireResult;
}
SPErr PI_CDECL FakeRelease(const char* name, int32 version) {
  gCalls.push_back("release " + std::string(name) + " " + std::to_string(version));
  return kSPNoError;
}
// Everything but acquire and release is null, so a holder that called another entry would crash
// the test.
SPBasicSuite gFakeBasic = {FakeAcquire, FakeRelease, nullptr, nullptr, nullptr, nullptr, nullptr};

class SuiteHolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    gAcquireResult = kSPNoError;
    gBasicSuite = &gFakeBasic;
  }
  void TearDown() override {
    // The holders are globals that outlive a test, and some tests clear gBasicSuite. It is put
    // back first because a release without it does nothing and the suite would stay held.
    gBasicSuite = &gFakeBasic;
    ReleaseAllSuites();
    gBasicSuite = nullptr;
  }
};

// Gives the code that was thrown, or 0 when the call returned. A plain function pointer is taken,
// so the lambdas passed in cannot capture anything.
uint32 ThrownBy(void (*acquire)()) {
  try {
    acquire();
  } catch (uint32 code) {
    return code;
  }
  return 0;
}

TEST_F(SuiteHolderTest, AcquireWithoutABasicSuiteThrowsParmAndCallsNothing) {
  gBasicSuite = nullptr;
  EXPECT_EQ(ThrownBy([] { gAccessSuite.Acquire(); }), uint32(kSPBadParameterError));
  EXPECT_EQ(gAccessSuite.suite, nullptr);
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(SuiteHolderTest, AFailingAcquireIsStoredThrownAndTriedAgainLater) {
  gAcquireResult = kSPSuiteNotFoundError;
  EXPECT_EQ(ThrownBy([] { gAccessSuite.Get(); }), uint32(kSPSuiteNotFoundError));
  EXPECT_EQ(gAccessSuite.lastError, kSPSuiteNotFoundError);
  EXPECT_EQ(gAccessSuite.suite, nullptr);

  gAcquireResult = kSPNoError;
  // The failed try left the holder empty, so Get asks the host again. Success also clears the
  // stored error, and the log shows two acquires.
  EXPECT_EQ(gAccessSuite.Get(), reinterpret_cast<const SPAccessSuite*>(&gTable));
  EXPECT_EQ(gAccessSuite.lastError, kSPNoError);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"acquire SP Access Suite 3",
                                              "acquire SP Access Suite 3"}));
}

TEST_F(SuiteHolderTest, AHolderIsReleasedOnceWithItsVersion) {
  gHandleSuite.Acquire();
  // Drops the acquire entry, so the comparison below sees releases alone.
  gCalls.clear();
  gHandleSuite.Release();
  EXPECT_EQ(gHandleSuite.suite, nullptr);
  // The first release emptied the holder, so this one finds nothing to give back and makes no
  // call.
  gHandleSuite.Release();
  EXPECT_EQ(gCalls, std::vector<std::string>{"release Photoshop Handle Suite for Plug-ins 2"});
}

TEST_F(SuiteHolderTest, WithoutABasicSuiteAnAcquiredHolderKeepsItsSuite) {
  gRuntimeSuite.Acquire();
  gCalls.clear();
  gBasicSuite = nullptr;
  gRuntimeSuite.Release();
  // Without a basic suite there is nobody to give the table back to, so the holder keeps it and a
  // later release can still return it.
  EXPECT_NE(gRuntimeSuite.suite, nullptr);
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(SuiteHolderTest, ReleaseAllSuitesGivesBackTheHandleSuiteBeforeUIHooks) {
  // Acquired with UIHooks before Handle, while the list below expects Handle first. The release
  // order is therefore ReleaseAllSuites' own and neither follows nor reverses the order of
  // acquiring.
  gActionDescriptorSuite.Acquire();
  gSuiteBc1e4d70.Acquire();
  gSuiteDf135117.Acquire();
  gSuiteDf135116.Acquire();
  gDescriptorRegistrySuite.Acquire();
  gUIHooksSuite.Acquire();
  gHandleSuite.Acquire();
  gZStringSuite.Acquire();
  gAccessSuite.Acquire();
  gGetFileListSuite.Acquire();
  gBufferSuite.Acquire();
  gChannelPortsSuite.Acquire();
  gRuntimeSuite.Acquire();
  gPropertySuite.Acquire();
  gAliasUtilitySuite.Acquire();
  gResourceSuite.Acquire();
  gCalls.clear();
  ReleaseAllSuites();
  const std::vector<std::string> want = {
      "release df135115-c769-11d0-8079-00c04fd7ec47 2",
      "release bc1e4d70-f953-11d0-8d9f-00c04fd5f7ee 2",
      "release df135117-c769-11d0-8079-00c04fd7ec47 2",
      "release df135116-c769-11d0-8079-00c04fd7ec47 1",
      "release 61e608b0-40fd-11d1-8da3-00c04fd5f7ee 1",
      "release Photoshop Handle Suite for Plug-ins 2",
      "release Photoshop UIHooks Suite for Plug-ins 1",
      "release AS ZString Suite 1",
      "release SP Access Suite 3",
      "release Photoshop GetFileList Suite for Plug-ins 4",
      "release Photoshop Buffer Suite for Plug-ins 1",
      "release Photoshop ChannelPorts Suite for Plug-ins 3",
      "release SP Runtime Suite 5",
      "release Photoshop Property Suite for Plug-ins 1",
      "release Photoshop Alias Utility Suite 1",
      "release Photoshop Resource Suite for Plug-ins 3",
  };
  EXPECT_EQ(gCalls, want);
  gCalls.clear();
  // Every holder is empty after the first pass, so a second pass must not reach the host.
  ReleaseAllSuites();
  EXPECT_TRUE(gCalls.empty());
}

}  // namespace
