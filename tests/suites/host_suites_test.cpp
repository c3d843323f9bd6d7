// The test host's basic, descriptor and registry suites as a plug-in sees
// them, and the test mode: call log and injected faults.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "host_suite_parts.h"
#include "host_suites.h"

namespace {

// The host's counts are shared by the whole program, so they are compared with those at the start
// rather than with zero. A test must give back the blocks, descriptors and suites it took.
class HostSuitesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    basic_ = HostBasicSuite();
    ClearSuiteFaults();
    SetSuiteCallLogging(true);
    ResetSuiteCalls();
    start_ = GetHostSuiteCounts();
  }
  void TearDown() override {
    ClearSuiteFaults();
    SetSuiteCallLogging(false);
    const HostSuiteCounts now = GetHostSuiteCounts();
    EXPECT_EQ(now.outstandingBlocks, start_.outstandingBlocks);
    EXPECT_EQ(now.liveDescriptors, start_.liveDescriptors);
    EXPECT_EQ(now.acquiredSuites, start_.acquiredSuites);
  }
  // Each call adds an acquisition that the test must release with the same name and version. A
  // failure is reported but doesn't stop the test, and the result is then null.
  template <typename Suite>
  const Suite* Acquire(const char* name, int32 version) {
    const void* suite = nullptr;
    EXPECT_EQ(basic_->AcquireSuite(name, version, &suite), kSPNoError) << name;
    return static_cast<const Suite*>(suite);
  }
  SPBasicSuite* basic_ = nullptr;
  HostSuiteCounts start_ = {};
};

// Name and version must both match: version 2 of the registry suite is refused just like an
// unknown name.
TEST_F(HostSuitesTest, SuitesAreServedByNameAndVersion) {
  struct Case {
    const char* name;
    int32 version;
    bool served;
  } cases[] = {
      {kPSDescriptorRegistrySuite, 1, true}, {kPSActionDescriptorSuite, 2, true},
      {kSPAccessSuite, 3, true},             {kPSDescriptorRegistrySuite, 2, false},
      {kPSActionDescriptorSuite, 1, false},  {"Photoshop Handle Suite for Plug-ins", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " v" + std::to_string(c.version));
    // Starts as a valid address that no suite has, so a refused call can be seen to leave the
    // pointer untouched.
    const void* suite = &c;
    const SPErr err = basic_->AcquireSuite(c.name, c.version, &suite);
    if (c.served) {
      EXPECT_EQ(err, kSPNoError);
      EXPECT_NE(suite, nullptr);
      EXPECT_EQ(GetHostSuiteCounts().acquiredSuites, start_.acquiredSuites + 1);
      EXPECT_EQ(basic_->ReleaseSuite(c.name, c.version), kSPNoError);
    } else {
      EXPECT_EQ(err, kSPSuiteNotFoundError);
      EXPECT_EQ(suite, &c) << "left as it was";
    }
    // By now a served suite has been released once and a refused one was not acquired, so one more
    // release has nothing to match in either case.
    EXPECT_EQ(basic_->ReleaseSuite(c.name, c.version), kSPBadParameterError)
        << "a release without an acquisition";
  }
  EXPECT_TRUE(basic_->IsEqual("SP Access Suite", "SP Access Suite"));
  // One letter short, so a comparison of the common beginning alone would wrongly pass.
  EXPECT_FALSE(basic_->IsEqual("SP Access Suite", "SP Access Suit"));
}

TEST_F(HostSuitesTest, BlocksAreCountedUntilFreedAndForeignBlocksRefused) {
  void* block = nullptr;
  // A size of zero still yields a real block, which has to be freed like others.
  ASSERT_EQ(basic_->AllocateBlock(0, &block), kSPNoError);
  ASSERT_NE(block, nullptr);
  void* grown = nullptr;
  ASSERT_EQ(basic_->ReallocateBlock(block, 1000, &grown), kSPNoError);
  std::memset(grown, 1, 1000);
  // Growing replaces the old block in the count, so it is one more than at the start, not two.
  EXPECT_EQ(GetHostSuiteCounts().outstandingBlocks, start_.outstandingBlocks + 1);
  int local = 0;
  EXPECT_EQ(basic_->FreeBlock(&local), kSPBadParameterError);
  EXPECT_EQ(basic_->FreeBlock(grown), kSPNoError);
  EXPECT_EQ(basic_->FreeBlock(grown), kSPBadParameterError) << "freed twice";
  // Not null beforehand, so the check below shows that a failed allocation clears the pointer,
  // whereas a failed acquisition leaves it as it was.
  void* huge = &local;
  EXPECT_EQ(basic_->AllocateBlock(SIZE_MAX, &huge), kSPOutOfMemoryError);
  EXPECT_EQ(huge, nullptr);
}

TEST_F(HostSuitesTest, DescriptorItemsArePutAndGotByKeyAndType) {
  auto* d = Acquire<PSActionDescriptorProcs>(kPSActionDescriptorSuite, 2);
  PIActionDescriptor desc = nullptr;
  ASSERT_EQ(d->Make(&desc), noErr);
  EXPECT_EQ(d->PutUnitFloat(desc, FourCC("lumi"), unitPercent, 0.25), noErr);
  // A second put under the same key overwrites both unit and value, so the get below returns 0.5
  // with the new unit, not 0.25 percent.
  EXPECT_EQ(d->PutUnitFloat(desc, FourCC("lumi"), FourCC("#Pxl"), 0.5), noErr) << "replaced";
  EXPECT_EQ(d->PutBoolean(desc, FourCC("ignS"), 1), noErr);

  DescriptorUnitID unit = 0;
  double value = 0;
  EXPECT_EQ(d->GetUnitFloat(desc, FourCC("lumi"), &unit, &value), noErr);
  EXPECT_EQ(unit, FourCC("#Pxl"));
  EXPECT_EQ(value, 0.5);
  Boolean flag = 0;
  EXPECT_EQ(d->GetBoolean(desc, FourCC("ignS"), &flag), noErr);
  EXPECT_EQ(flag, 1);
  // An absent key and a key of the wrong type are told apart by their error codes.
  EXPECT_EQ(d->GetUnitFloat(desc, FourCC("mids"), &unit, &value), errMissingParameter);
  EXPECT_EQ(d->GetBoolean(desc, FourCC("lumi"), &flag), -1703) << "wrong item type";
  EXPECT_EQ(GetHostSuiteCounts().liveDescriptors, start_.liveDescriptors + 1);
  EXPECT_EQ(d->Free(desc), noErr);
  EXPECT_EQ(d->Free(desc), paramErr) << "freed twice";
  EXPECT_EQ(d->PutBoolean(desc, FourCC("ignS"), 1), paramErr) << "a freed descriptor";
  basic_->ReleaseSuite(kPSActionDescriptorSuite, 2);
}

TEST_F(HostSuitesTest, RegistryGetHandsOutACopyTheCallerFrees) {
  // A folder without a settings file: the registry starts empty.
  const auto none = std::filesystem::temp_directory_path() / "host-suites-test-none";
  SetHostSettingsDir(none.string().c_str());
  auto* r = Acquire<PSDescriptorRegistryProcs>(kPSDescriptorRegistrySuite, 1);
  auto* d = Acquire<PSActionDescriptorProcs>(kPSActionDescriptorSuite, 2);
  int sentinel = 0;
  // A non-null start value, so that the null below must have come from Get. A missing entry is
  // reported by that null and not by an error.
  PIActionDescriptor got = reinterpret_cast<PIActionDescriptor>(&sentinel);
  EXPECT_EQ(r->Get("host-suites-test-entry", &got), noErr);
  EXPECT_EQ(got, nullptr) << "nothing registered";

  PIActionDescriptor desc = nullptr;
  ASSERT_EQ(d->Make(&desc), noErr);
  d->PutUnitFloat(desc, FourCC("lumi"), unitPercent, 0.25);
  ASSERT_EQ(r->Register("host-suites-test-entry", desc, false), noErr);
  d->PutUnitFloat(desc, FourCC("lumi"), unitPercent, 0.75);   // the registry kept its own
  ASSERT_EQ(r->Get("host-suites-test-entry", &got), noErr);
  ASSERT_NE(got, nullptr);
  EXPECT_NE(got, desc);
  double value = 0;
  // The unit may be null when the caller doesn't want it.
  EXPECT_EQ(d->GetUnitFloat(got, FourCC("lumi"), nullptr, &value), noErr);
  // Still the value at the time of Register; the later 0.75 changed only the caller's descriptor.
  EXPECT_EQ(value, 0.25);
  EXPECT_EQ(r->Register(nullptr, desc, false), paramErr);
  EXPECT_EQ(r->Register("host-suites-test-entry", nullptr, false), paramErr);
  // Removes the entry, so the registry of this process doesn't keep it for later tests.
  EXPECT_EQ(r->Erase("host-suites-test-entry"), noErr);
  d->Free(got);
  d->Free(desc);
  basic_->ReleaseSuite(kPSDescriptorRegistrySuite, 1);
  basic_->ReleaseSuite(kPSActionDescriptorSuite, 2);
}

TEST_F(HostSuitesTest, TheLogRecordsEveryCallAndAFaultHitsOnlyItsCall) {
  auto* d = Acquire<PSActionDescriptorProcs>(kPSActionDescriptorSuite, 2);
  // Faults are numbered per entry name: this one hits the second Make and leaves the first and
  // third alone, whatever other calls come between.
  InjectSuiteFault("Make", 2, -4242);
  InjectSuiteFault("PutBoolean", 1, memFullErr);
  PIActionDescriptor first = nullptr, second = nullptr, third = nullptr;
  EXPECT_EQ(d->Make(&first), noErr);
  EXPECT_EQ(d->Make(&second), -4242);
  EXPECT_EQ(second, nullptr) << "a failed call does nothing";
  EXPECT_EQ(d->Make(&third), noErr);
  EXPECT_EQ(d->PutBoolean(first, FourCC("ignS"), 1), memFullErr);
  Boolean flag = 0;
  // The put that failed stored no item, so the key is missing.
  EXPECT_EQ(d->GetBoolean(first, FourCC("ignS"), &flag), errMissingParameter);
  d->Free(first);
  d->Free(third);
  basic_->ReleaseSuite(kPSActionDescriptorSuite, 2);

  std::vector<std::string> calls;
  for (const SuiteCall& call : SuiteCallLog()) calls.push_back(call.entry + "(" + call.args + ")");
  const std::string descriptorSuite = kPSActionDescriptorSuite;
  EXPECT_EQ(calls[0], "AcquireSuite(" + descriptorSuite + ", 2)");
  EXPECT_EQ(calls[1], "Make()");
  // Failed calls are logged too: the acquisition, three Make, PutBoolean, GetBoolean, two Free and
  // the release make nine, with PutBoolean at index 4.
  ASSERT_EQ(calls.size(), 9u);
  EXPECT_EQ(calls[4].substr(0, 10), "PutBoolean");
  EXPECT_NE(calls[4].find("'ignS', 1"), std::string::npos) << calls[4];
  EXPECT_EQ(calls[8], "ReleaseSuite(" + descriptorSuite + ", 2)");
}

}  // namespace
