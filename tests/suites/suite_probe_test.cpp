// The suite holders, the module instance and the replaced operator new on
// the real library under Wine: SuiteProbe.dll is the frame with DllMain
// and the global operators, loaded and unloaded like a host does.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "suite_probe.h"

namespace {

// The loaded library and its exports. A null module means not loaded. The function pointers are
// left as they were by Unload and are good again only after the next Load.
struct Probe {
  HMODULE module;
  ProbePluginMainProc pluginMain;
  ProbeAcquireProc acquire;
  ProbeReleaseProc release;
  ProbeHolderProc holder;
  ProbeGetModuleInstanceProc getModuleInstance;
  ProbeSetModuleInstanceProc setModuleInstance;
  ProbeNewProc allocate;
};

// What the fake host saw: every basic-suite call, tagged with the suite
// that was called, and the library's module instance at each release.
struct HostLog {
  std::vector<std::string> calls;
  std::vector<void*> instanceAtRelease;
  SPErr acquireResult = kSPNoError;
  bool refuseBlocks = false;
  // Blocks handed out and not yet freed, so 0 means that each new was matched by a delete.
  int blocks = 0;
  std::size_t lastSize = 0;
};
HostLog gLog;
Probe gProbe = {};
// Its address is what a holder gets as its suite. Nothing is called through it.
int gDummyTable[64];

// The callbacks get no context argument, so the tag is compiled in: gHostA and gHostB have
// functions of their own that write to the same log.
template <char Tag>
SPErr PI_CDECL Acquire(const char* name, int32 version, const void** suite) {
  gLog.calls.push_back(std::string(1, Tag) + " acquire " + name + " " + std::to_string(version));
  if (gLog.acquireResult == kSPNoError) *suite = gDummyTable;
  return gLog.acquireResult;
}
template <char Tag>
SPErr PI_CDECL Release(const char* name, int32 version) {
  gLog.calls.push_back(std::string(1, Tag) + " release " + name + " " + std::to_string(version));
  uint32 thrown = 0;
  // Calls back into the library while it releases, even from within FreeLibrary, when the library
  // is still mapped. A null reference makes no suite call, so the log is not disturbed.
  gLog.instanceAtRelease.push_back(gProbe.getModuleInstance(nullptr, &thrown));
  return kSPNoError;
}
SPErr PI_CDECL Allocate(size_t size, void** block) {
  gLog.calls.push_back("allocate " + std::to_string(size));
  gLog.lastSize = size;
  // The size is noted before the refusal, so a test can see what was asked for even when no block
  // is given.
  if (gLog.refuseBlocks) return kSPOutOfMemoryError;
  *block = std::malloc(size);
  ++gLog.blocks;
  return kSPNoError;
}
SPErr PI_CDECL Free(void* block) {
  gLog.calls.push_back("free");
  std::free(block);
  --gLog.blocks;
  return kSPNoError;
}
SPBasicSuite gHostA = {Acquire<'A'>, Release<'A'>, nullptr, Allocate, Free, nullptr, nullptr};
SPBasicSuite gHostB = {Acquire<'B'>, Release<'B'>, nullptr, Allocate, Free, nullptr, nullptr};

// The expected name and version of each holder, written out here and not read from the library.
// Row r is element r - 1, in the order of kRows in suite_probe_exports.cpp.
const struct {
  const char* name;
  int32 version;
} kTable[16] = {
    {"df135115-c769-11d0-8079-00c04fd7ec47", 2},
    {"bc1e4d70-f953-11d0-8d9f-00c04fd5f7ee", 2},
    {"df135117-c769-11d0-8079-00c04fd7ec47", 2},
    {"df135116-c769-11d0-8079-00c04fd7ec47", 1},
    {"61e608b0-40fd-11d1-8da3-00c04fd5f7ee", 1},
    {"Photoshop UIHooks Suite for Plug-ins", 1},
    {"Photoshop Handle Suite for Plug-ins", 2},
    {"AS ZString Suite", 1},
    {"SP Access Suite", 3},
    {"Photoshop GetFileList Suite for Plug-ins", 4},
    {"Photoshop Buffer Suite for Plug-ins", 1},
    {"Photoshop ChannelPorts Suite for Plug-ins", 3},
    {"SP Runtime Suite", 5},
    {"Photoshop Property Suite for Plug-ins", 1},
    {"Photoshop Alias Utility Suite", 1},
    {"Photoshop Resource Suite for Plug-ins", 3},
};

// Builds a log line as the fake host writes it: Call('A', "release", 7) reads kTable[6] and gives
// "A release Photoshop Handle Suite for Plug-ins 2".
std::string Call(char tag, const char* what, int row) {
  return std::string(1, tag) + " " + what + " " + kTable[row - 1].name + " " +
         std::to_string(kTable[row - 1].version);
}

template <typename Proc>
Proc Export(HMODULE module, const char* name) {
  // The step through void* keeps the compiler from warning about a cast between unlike function
  // types. A missing export gives null, which Load checks.
  return reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

class SuiteProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset before loading, so a suite call made while the library is being mapped would show up
    // in the log.
    gLog = HostLog();
    Load();
  }
  void TearDown() override {
    // A test that unloads the library itself leaves the module null, and FreeLibrary must not be
    // called twice for one load.
    if (gProbe.module != nullptr) Unload();
  }

  void Load() {
    // Each Load is paired with one Unload, so the library is mapped anew and its globals start
    // from their initial values.
    gProbe.module = LoadLibraryA("SuiteProbe.dll");
    ASSERT_NE(gProbe.module, nullptr) << "SuiteProbe.dll beside the test";
    gProbe.pluginMain = Export<ProbePluginMainProc>(gProbe.module, "ProbePluginMain");
    gProbe.acquire = Export<ProbeAcquireProc>(gProbe.module, "ProbeAcquire");
    gProbe.release = Export<ProbeReleaseProc>(gProbe.module, "ProbeRelease");
    gProbe.holder = Export<ProbeHolderProc>(gProbe.module, "ProbeHolder");
    gProbe.getModuleInstance =
        Export<ProbeGetModuleInstanceProc>(gProbe.module, "ProbeGetModuleInstance");
    gProbe.setModuleInstance =
        Export<ProbeSetModuleInstanceProc>(gProbe.module, "ProbeSetModuleInstance");
    gProbe.allocate = Export<ProbeNewProc>(gProbe.module, "ProbeNew");
    ASSERT_TRUE(gProbe.pluginMain && gProbe.acquire && gProbe.release && gProbe.holder &&
                gProbe.getModuleInstance && gProbe.setModuleInstance && gProbe.allocate);
  }
  void Unload() {
    // A stand-in instance: DllMain's detach writes the real one back, so a
    // release that sees the real one ran after the detach.
    gProbe.setModuleInstance(&gLog);
    // Detach and the destructors of the library's globals run inside this call, so the log is
    // complete when it returns.
    ASSERT_TRUE(FreeLibrary(gProbe.module));
    gProbe.module = nullptr;
  }
  // One host call through the entry point, as a host makes it.
  void HostCall(SPBasicSuite* basic) {
    FilterRecord record = {};
    // The library keeps this pointer for its later suite calls and takes over a null as well,
    // which the unload test relies on.
    record.sSPBasic = basic;
    intptr_t data = 0;
    int16 result = 0;
    // The result is not looked at: what counts here is that the basic suite was handed over.
    gProbe.pluginMain(filterSelectorContinue, &record, &data, &result);
  }
  ProbeHolderState Holder(int row) {
    ProbeHolderState state = {};
    gProbe.holder(row, &state);
    return state;
  }
};

TEST_F(SuiteProbeTest, HoldersAreInPlaceWhenTheLibraryIsMapped) {
  // No host call has been made yet, so names and versions must come from the library's own
  // initialization.
  for (int row = 1; row <= 16; ++row) {
    const ProbeHolderState state = Holder(row);
    EXPECT_EQ(state.suite, nullptr);
    EXPECT_STREQ(state.suiteName, kTable[row - 1].name);
    EXPECT_EQ(state.suiteVersion, kTable[row - 1].version);
    EXPECT_EQ(state.lastError, 0);
  }
  // Starts at 1, so the 0 expected below proves that the export wrote it.
  uint32 thrown = 1;
  EXPECT_EQ(gProbe.getModuleInstance(nullptr, &thrown), gProbe.module) << "recorded by DllMain";
  EXPECT_EQ(thrown, 0u);
}

TEST_F(SuiteProbeTest, UnloadingWithoutAHeldSuiteCallsNothing) {
  // In the third case a suite is held, but the last host call replaced the basic suite with null,
  // so the destructor has nothing to release through.
  struct Case {
    const char* name;
    bool hostCall;
    bool acquireThenForgetTheHost;
  } cases[] = {{"no host call at all", false, false},
               {"host calls, nothing acquired", true, false},
               {"held, but the last host call had no basic suite", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp loaded the library for the first case. Each case ends with an unload, so the later
    // ones load it again.
    if (gProbe.module == nullptr) Load();
    gLog = HostLog();
    if (c.hostCall) HostCall(&gHostA);
    if (c.acquireThenForgetTheHost) {
      EXPECT_EQ(gProbe.acquire(7), 0u);
      HostCall(nullptr);
    }
    // The third case logged an acquire, and what is checked is the unload alone.
    gLog.calls.clear();
    Unload();
    EXPECT_TRUE(gLog.calls.empty());
  }
}

TEST_F(SuiteProbeTest, AHeldSuiteIsReleasedOnceWithItsVersion) {
  for (int row : {1, 7, 9, 16}) {
    SCOPED_TRACE(row);
    if (gProbe.module == nullptr) Load();
    gLog = HostLog();
    HostCall(&gHostA);
    ASSERT_EQ(gProbe.acquire(row), 0u);
    EXPECT_EQ(Holder(row).suite, gDummyTable);

    gLog.calls.clear();
    gProbe.release(row);
    EXPECT_EQ(Holder(row).suite, nullptr);
    // The holder is empty by now, so the log below must show one release and not two.
    gProbe.release(row);
    EXPECT_EQ(gLog.calls, std::vector<std::string>{Call('A', "release", row)});

    // Taken again so that the unload has something to release, this time by the holder's
    // destructor.
    ASSERT_EQ(gProbe.acquire(row), 0u);
    gLog.calls.clear();
    Unload();
    EXPECT_EQ(gLog.calls, std::vector<std::string>{Call('A', "release", row)}) << "at unload";
  }
}

TEST_F(SuiteProbeTest, AtUnloadEveryHolderReleasesLastFirstAfterDllMainThroughTheLastHost) {
  HostCall(&gHostA);
  for (int row = 1; row <= 16; ++row) ASSERT_EQ(gProbe.acquire(row), 0u);
  // All 16 suites came from host A. The holders do not remember that: they release through
  // whatever basic suite is current.
  HostCall(&gHostB);   // the suite of the last host call is the one released through
  gLog.calls.clear();
  // Copied now, since Unload clears gProbe.module before the comparison below needs it.
  const HMODULE module = gProbe.module;
  Unload();

  std::vector<std::string> want;
  // Globals are destroyed in the reverse order of their construction, so row 16 goes first and row
  // 1 last.
  for (int row = 16; row >= 1; --row) want.push_back(Call('B', "release", row));
  EXPECT_EQ(gLog.calls, want);
  // Unload had set the instance to &gLog, so seeing the module handle here means that detach had
  // already put it back.
  for (void* instance : gLog.instanceAtRelease)
    EXPECT_EQ(instance, module) << "DllMain's detach ran before the releases";
}

TEST_F(SuiteProbeTest, AcquireFailuresAreThrownAndRemembered) {
  // Without a basic suite the holder throws this code itself, as the empty log shows.
  EXPECT_EQ(gProbe.acquire(9), uint32(kSPBadParameterError)) << "no host call yet";
  EXPECT_TRUE(gLog.calls.empty());

  HostCall(&gHostA);
  gLog.acquireResult = kSPSuiteNotFoundError;
  EXPECT_EQ(gProbe.acquire(9), uint32(kSPSuiteNotFoundError));
  EXPECT_EQ(Holder(9).lastError, kSPSuiteNotFoundError);
  EXPECT_EQ(Holder(9).suite, nullptr);
  // The failed acquire reached the host once, and no release follows it because the holder stayed
  // empty.
  EXPECT_EQ(gLog.calls, std::vector<std::string>{Call('A', "acquire", 9)});
  gLog.calls.clear();
  Unload();
  EXPECT_TRUE(gLog.calls.empty()) << "nothing held, nothing released";
}

// A host access suite whose answers the test sets.
SPErr gPluginAccessResult = kSPNoError;
// These answers are not part of gLog, so SetUp does not reset them and the test has to put them
// back itself.
SPErr gAccessInfoResult = kSPNoError;
SPPlatformAccessInfo gAccessInfo = {};
int gAccessObject = 0;
SPErr PI_CDECL GetPluginAccess(SPPluginRef, SPAccessRef* access) {
  *access = gPluginAccessResult == kSPNoError ? reinterpret_cast<SPAccessRef>(&gAccessObject)
                                              : nullptr;
  return gPluginAccessResult;
}
SPErr PI_CDECL GetAccessInfo(SPAccessRef, SPPlatformAccessInfo* info) {
  // On failure *info stays as the caller passed it, so an instance taken from it after an error
  // would not come from this host.
  if (gAccessInfoResult == kSPNoError) *info = gAccessInfo;   // all 12 bytes
  return gAccessInfoResult;
}
// Just the two entries that the module instance lookup uses are filled. A call to another one
// would crash.
SPAccessSuite gAccess = {nullptr, nullptr, GetPluginAccess, nullptr, nullptr, nullptr,
                         GetAccessInfo, nullptr, nullptr, nullptr, nullptr, nullptr};
SPErr PI_CDECL AcquireAccess(const char*, int32, const void** suite) {
  *suite = &gAccess;
  return kSPNoError;
}
// Needed although no test looks at it: the access suite is still held at the end and is released
// through this host at unload.
SPErr PI_CDECL ReleaseAccess(const char*, int32) { return kSPNoError; }
SPBasicSuite gAccessHost = {AcquireAccess, ReleaseAccess, nullptr, nullptr, nullptr, nullptr,
                            nullptr};

TEST_F(SuiteProbeTest, ModuleInstanceThroughTheAccessSuite) {
  HostCall(&gAccessHost);
  int ref = 0, library = 0, resources = 0;
  uint32 thrown = 0;
  // With a null resource word the first word is the answer. The test then sets the second word and
  // expects that one instead.
  gAccessInfo = SPPlatformAccessInfo{&library, nullptr, 0xFFFFFFFFu};
  EXPECT_EQ(gProbe.getModuleInstance(&ref, &thrown), &library);
  gAccessInfo.resourceAccess = &resources;
  EXPECT_EQ(gProbe.getModuleInstance(&ref, &thrown), &resources) << "the second word first";
  EXPECT_EQ(gProbe.getModuleInstance(nullptr, &thrown), &resources);

  // The reference cannot be resolved, so the instance stored by the earlier call stays. The query
  // failure further down clears it instead.
  gPluginAccessResult = kSPBadParameterError;
  EXPECT_EQ(gProbe.getModuleInstance(&ref, &thrown), &resources) << "lookup failed: kept";
  gPluginAccessResult = kSPNoError;
  gAccessInfoResult = kSPBadParameterError;
  EXPECT_EQ(gProbe.getModuleInstance(&ref, &thrown), nullptr) << "query failed: cleared";
  EXPECT_EQ(gProbe.getModuleInstance(nullptr, &thrown), nullptr);
  EXPECT_EQ(thrown, 0u);
  gAccessInfoResult = kSPNoError;
}

TEST_F(SuiteProbeTest, OperatorNewAsksTheHostAndThrowsItsCodes) {
  for (int array : {0, 1}) {
    SCOPED_TRACE(array ? "new[]" : "new");
    gLog = HostLog();
    EXPECT_EQ(gProbe.allocate(24, array), paramErr) << "no host call yet";
    EXPECT_TRUE(gLog.calls.empty());

    HostCall(&gHostA);
    EXPECT_EQ(gProbe.allocate(24, array), 0);
    // The host sees exactly 24 bytes for both forms: a char array needs no element count in front,
    // and the operator adds no header.
    EXPECT_EQ(gLog.calls, (std::vector<std::string>{"allocate 24", "free"}));
    EXPECT_EQ(gLog.blocks, 0);

    gLog.refuseBlocks = true;
    // The host's out-of-memory code comes out as memFullErr, which fits the int16 that the
    // operator throws.
    EXPECT_EQ(gProbe.allocate(1 << 20, array), memFullErr);
    EXPECT_EQ(gLog.lastSize, std::size_t(1) << 20);
    // A fresh library has no basic suite, which the array round needs for its check before any
    // host call. TearDown unloads the last one.
    Unload();
    Load();
  }
}

}  // namespace
