// The settings recording against the test host's registry and descriptor
// suites: what is written and read, in which order, and that every path,
// failing ones included, gives back each suite and descriptor it held.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <algorithm>
#include <string>
#include <vector>

#include "frame.h"
#include "host_suite_parts.h"
#include "host_suites.h"
#include "test_deliverable.h"

namespace {

// A key paired with a pointer to member lets one loop set, compare or list the nine float fields
// through p.*kf.field.
struct KeyField {
  DescriptorKeyID key;
  float ParameterRecord::*field;
};

// The recorded items in their order; gamma is not among them.
const KeyField kRecorded[] = {
    {FourCC("lumi"), &ParameterRecord::luminosity}, {FourCC("satu"), &ParameterRecord::saturation},
    {FourCC("adap"), &ParameterRecord::adaptation}, {FourCC("cont"), &ParameterRecord::contrast},
    {FourCC("high"), &ParameterRecord::highlights}, {FourCC("shad"), &ParameterRecord::shadows},
    {FourCC("mids"), &ParameterRecord::midtones},   {FourCC("radi"), &ParameterRecord::radius},
    {FourCC("strg"), &ParameterRecord::strength},
};
// Kept out of kRecorded because the flag is a boolean item, not a unit float, and is recorded
// after the nine floats.
constexpr DescriptorKeyID kFlagKey = FourCC("ignS");

// Gives the nine fields distinct values, so a swapped pair shows up: Record(0.1f, ...) sets
// luminosity to about 0.11, saturation to 0.12 and so on up to strength at 0.19. The record starts
// zeroed because ExpectSameRecord compares raw bytes.
ParameterRecord Record(float base, float gamma, uint8 flag) {
  ParameterRecord p = {};
  int i = 0;
  for (const KeyField& kf : kRecorded) p.*kf.field = base + 0.01f * float(++i);
  p.gamma = gamma;
  p.ignS = flag;
  return p;
}

// Comparing the stored bits is stricter than ==, which takes -0.0 and 0.0 as equal. The memcpy
// reads the representation without breaking the aliasing rules.
uint32 Bits(float f) {
  uint32 b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}
uint64_t Bits(double d) {
  uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

// Builds the item list a write of p should produce: the nine floats widened to double in kRecorded
// order, then the flag. Gamma is left out, so two records that differ only in gamma give the same
// list.
std::vector<DescriptorItem> ItemsOf(const ParameterRecord& p, DescriptorUnitID unit = unitPercent) {
  std::vector<DescriptorItem> items;
  for (const KeyField& kf : kRecorded)
    items.push_back(DescriptorItem{kf.key, typeUnitFloat, unit, double(p.*kf.field), 0});
  items.push_back(DescriptorItem{kFlagKey, typeBoolean, 0, 0.0, p.ignS});
  return items;
}

void ExpectSameItems(const std::vector<DescriptorItem>& got,
                     const std::vector<DescriptorItem>& want) {
  // The fatal check returns from this helper on a size mismatch, so the loop can't index past the
  // shorter list. The calling test still goes on.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(KeyText(want[i].key));
    EXPECT_EQ(got[i].key, want[i].key);
    EXPECT_EQ(got[i].type, want[i].type);
    EXPECT_EQ(got[i].unit, want[i].unit);
    EXPECT_EQ(Bits(got[i].number), Bits(want[i].number));
    EXPECT_EQ(got[i].flag, want[i].flag);
  }
}

// Covers all bytes of the record, gamma and the flag included, so both sides must agree in the
// fields a read leaves alone too.
void ExpectSameRecord(const ParameterRecord& got, const ParameterRecord& want) {
  EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0);
}

// Registers an entry behind the plug-in's back, as an earlier run would have.
void Plant(const char* key, std::vector<DescriptorItem> items) {
  // The handle made here belongs to this helper and is freed after registering, or TearDown would
  // count it as live. Tests that count calls reset the log after planting, so that only the
  // plug-in's calls are in it.
  PIActionDescriptor d = NewLiveDescriptor(std::move(items));
  ASSERT_EQ(HostDescriptorRegistrySuite()->Register(key, d, true), noErr);
  HostActionDescriptorSuite()->Free(d);
}

// Reads the entry straight from the host's suites, so it works even when the test has taken
// gFilterRecord or the basic suite away. A missing entry is not an error: Get returns noErr with a
// null descriptor, and the result is an empty list.
std::vector<DescriptorItem> Recorded(const char* key) {
  PIActionDescriptor d = nullptr;
  EXPECT_EQ(HostDescriptorRegistrySuite()->Get(key, &d), noErr);
  if (d == nullptr) return {};
  // Copied before the Free below, because the list belongs to the descriptor.
  std::vector<DescriptorItem> items = *LiveDescriptorItems(d);
  HostActionDescriptorSuite()->Free(d);
  return items;
}

std::vector<std::string> LoggedEntries() {
  std::vector<std::string> entries;
  for (const SuiteCall& call : SuiteCallLog()) entries.push_back(call.entry);
  return entries;
}

int Count(const std::vector<std::string>& entries, const std::string& entry) {
  return int(std::count(entries.begin(), entries.end(), entry));
}

class RegistryParametersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path gives each test its own folder, so a persistent entry written by
    // one is not found by the next.
    dir_ = std::filesystem::temp_directory_path() /
           ("registry-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    SetHostSettingsDir(dir_.string().c_str());
    // Has to be set each time, because a test may end with the other plug-in's key in use.
    UseRegistryKey(kTovricKey);
    record_.sSPBasic = HostBasicSuite();
    gFilterRecord = &record_;
    params_ = Record(0.1f, 1.6f, 1);
    gParameters = &params_;
    ClearSuiteFaults();
    SetSuiteCallLogging(true);
    // Emptied last, so that SuiteCallLog()[0] is the first call the test itself causes.
    ResetSuiteCalls();
  }

  void TearDown() override {
    ClearSuiteFaults();
    // Checked after every test of this fixture: a suite or descriptor still held on any path fails
    // the test, even if its own checks passed.
    const HostSuiteCounts counts = GetHostSuiteCounts();
    EXPECT_EQ(counts.acquiredSuites, 0);
    EXPECT_EQ(counts.liveDescriptors, 0);
    gFilterRecord = nullptr;
    gParameters = nullptr;
    std::filesystem::remove_all(dir_);
  }

  std::filesystem::path dir_;
  FilterRecord record_ = {};
  ParameterRecord params_ = {};
};

// With no entry, Get succeeds with a null descriptor, and the read counts that as success. No Free
// is expected in the log, since no descriptor was handed out, but both suites still have to be
// released.
TEST_F(RegistryParametersTest, FirstRunFindsNothingAndLeavesTheRecord) {
  const ParameterRecord before = params_;
  EXPECT_EQ(ReadRegistryParameters(), 0);
  ExpectSameRecord(params_, before);
  EXPECT_EQ(LoggedEntries(), (std::vector<std::string>{"AcquireSuite", "AcquireSuite", "Get",
                                                       "ReleaseSuite", "ReleaseSuite"}));
  EXPECT_EQ(SuiteCallLog()[0].args, std::string(kPSDescriptorRegistrySuite) + ", 1");
  EXPECT_EQ(SuiteCallLog()[1].args, std::string(kPSActionDescriptorSuite) + ", 2");
  EXPECT_EQ(SuiteCallLog()[2].args, kTovricKey);
}

TEST_F(RegistryParametersTest, WriteRecordsTheTenItemsPersistentlyInOrder) {
  const ParameterRecord before = params_;
  EXPECT_EQ(WriteRegistryParameters(), 0);
  ExpectSameRecord(params_, before);

  std::vector<std::string> want = {"AcquireSuite", "AcquireSuite", "Make"};
  // One call for each float in kRecorded; the flag follows as the single PutBoolean.
  want.insert(want.end(), 9, "PutUnitFloat");
  want.insert(want.end(), {"PutBoolean", "Register", "Free", "ReleaseSuite", "ReleaseSuite"});
  EXPECT_EQ(LoggedEntries(), want);
  // Index 13 follows from the list above: two acquisitions, Make, nine PutUnitFloat and PutBoolean
  // fill 0 to 12, Register is 13 and Free is 14.
  const std::string& registerArgs = SuiteCallLog()[13].args;
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // arguments begin with the key.
  EXPECT_EQ(registerArgs.rfind(kTovricKey, 0), 0u) << registerArgs;
  EXPECT_EQ(registerArgs.substr(registerArgs.size() - 3), ", 1") << "registered as persistent";
  const std::string& firstPut = SuiteCallLog()[3].args;
  // The first argument of a put is the descriptor, so the text before its comma must equal the
  // whole argument text of Free.
  EXPECT_EQ(SuiteCallLog()[14].args, firstPut.substr(0, firstPut.find(','))) << "the made one";
  ExpectSameItems(Recorded(kTovricKey), ItemsOf(before));
}

// The registry holds doubles, and each float value fits in a double exactly, so the way there and
// back must not change a bit. The values include the range limits, a denormal, infinity and -0.0,
// which would hide a lost sign under ==.
TEST_F(RegistryParametersTest, WriteThenReadGivesEveryFieldBackBitForBit) {
  ParameterRecord extremes = {};
  const float values[] = {FLT_MAX, -FLT_TRUE_MIN, -0.0f, FLT_MIN, 1.0f / 3.0f,
                          std::nextafter(1.0f, 2.0f), INFINITY, 0.1f, -1e-7f};
  for (std::size_t i = 0; i < std::size(kRecorded); ++i) extremes.*kRecorded[i].field = values[i];
  extremes.gamma = 3.0f;
  const ParameterRecord cases[] = {Record(0.2f, 1.0f, 0), Record(-0.9f, 2.2f, 1), extremes};
  for (const ParameterRecord& written : cases) {
    params_ = written;
    ASSERT_EQ(WriteRegistryParameters(), 0);
    // Every field gets a value that differs from the written one, and the flag is turned over, so
    // a field the read skips can't pass by keeping its old content.
    params_ = Record(42.0f, 0.5f, 0);
    params_.ignS = written.ignS == 0 ? 1 : 0;
    ASSERT_EQ(ReadRegistryParameters(), 0);
    for (const KeyField& kf : kRecorded)
      EXPECT_EQ(Bits(params_.*kf.field), Bits(written.*kf.field)) << KeyText(kf.key);
    EXPECT_EQ(params_.ignS, written.ignS);
    EXPECT_EQ(params_.gamma, 0.5f) << "gamma is neither written nor read";
  }
}

// Items are read one at a time straight into the record, so a missing one leaves it half updated:
// stored values are 0.51 to 0.59 and the earlier ones 0.11 to 0.19, and after the error the first
// six fields hold 0.51 to 0.56 while the rest are unchanged.
TEST_F(RegistryParametersTest, EntryWithoutMidtonesStopsTheReadThere) {
  const ParameterRecord stored = Record(0.5f, 9.0f, 1);
  std::vector<DescriptorItem> items = ItemsOf(stored);
  items.erase(items.begin() + 6);   // 'mids'
  Plant(kTovricKey, items);
  ResetSuiteCalls();
  const ParameterRecord before = Record(0.1f, 1.6f, 0);
  params_ = before;

  EXPECT_EQ(ReadRegistryParameters(), errMissingParameter);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(params_.*kRecorded[i].field, stored.*kRecorded[i].field) << KeyText(kRecorded[i].key);
  for (int i = 6; i < 9; ++i)
    EXPECT_EQ(params_.*kRecorded[i].field, before.*kRecorded[i].field) << KeyText(kRecorded[i].key);
  EXPECT_EQ(params_.ignS, before.ignS);
  EXPECT_EQ(params_.gamma, before.gamma);
  const std::vector<std::string> entries = LoggedEntries();
  // Six hits and the miss on the seventh. The flag is not asked for after that, but the descriptor
  // from Get is still freed.
  EXPECT_EQ(Count(entries, "GetUnitFloat"), 7);
  EXPECT_EQ(Count(entries, "GetBoolean"), 0);
  EXPECT_EQ(Count(entries, "Free"), 1);
}

TEST_F(RegistryParametersTest, ForeignUnitsAreReadAsThePlainNumberNarrowedToFloat) {
  // Some of these don't survive the narrowing: 1e-50 becomes 0 and 1e39, above FLT_MAX, becomes
  // infinity. Neither is refused by the read.
  const double stored[] = {0.1, 1e-50, 0.30000000000000004, -2.5, 1e39, 0.0, 7.0, -0.2, 0.8};
  std::vector<DescriptorItem> items;
  for (std::size_t i = 0; i < std::size(kRecorded); ++i)
    items.push_back(DescriptorItem{kRecorded[i].key, typeUnitFloat, FourCC("#Pxl"), stored[i], 0});
  items.push_back(DescriptorItem{kFlagKey, typeBoolean, 0, 0.0, 1});
  Plant(kTovricKey, items);
  // Opposite of the planted flag, so the final check proves that it was read.
  params_.ignS = 0;

  EXPECT_EQ(ReadRegistryParameters(), 0);
  for (std::size_t i = 0; i < std::size(kRecorded); ++i)
    EXPECT_EQ(Bits(params_.*kRecorded[i].field), Bits(static_cast<float>(stored[i])))
        << KeyText(kRecorded[i].key);
  EXPECT_EQ(params_.ignS, 1);
}

TEST_F(RegistryParametersTest, TovricAndPellimarEntriesLiveSideBySide) {
  // Both records have gamma 1.0, and so does the one set before the last read. ExpectSameRecord
  // compares gamma as well, and a read doesn't restore it.
  const ParameterRecord tovric = Record(0.1f, 1.0f, 0);
  const ParameterRecord pellimar = Record(0.6f, 1.0f, 1);
  UseRegistryKey(kPellimarKey);
  params_ = pellimar;
  ASSERT_EQ(WriteRegistryParameters(), 0);

  UseRegistryKey(kTovricKey);
  params_ = tovric;
  // Only the other key has an entry at this point, so this behaves like a first run: success, with
  // the record untouched.
  EXPECT_EQ(ReadRegistryParameters(), 0) << "Pellimar's entry is not Tovric's";
  ExpectSameRecord(params_, tovric);
  ASSERT_EQ(WriteRegistryParameters(), 0);

  ExpectSameItems(Recorded(kTovricKey), ItemsOf(tovric));
  ExpectSameItems(Recorded(kPellimarKey), ItemsOf(pellimar));
  UseRegistryKey(kPellimarKey);
  params_ = Record(3.0f, 1.0f, 0);
  ASSERT_EQ(ReadRegistryParameters(), 0);
  ExpectSameRecord(params_, pellimar);
}

// Fills the AcquireSuite slot so that ReleaseSuite is the only one of the pair missing from that
// table.
SPErr PI_CDECL NoAcquire(const char*, int32, const void**) { return kSPNoError; }

TEST_F(RegistryParametersTest, WithoutABasicSuiteNothingIsCalled) {
  // Copies of the host's table, so that clearing a slot doesn't change the table the other tests
  // use.
  SPBasicSuite withoutEntries = *HostBasicSuite();
  withoutEntries.AcquireSuite = nullptr;
  SPBasicSuite withoutRelease = *HostBasicSuite();
  withoutRelease.AcquireSuite = NoAcquire;
  withoutRelease.ReleaseSuite = nullptr;
  struct Case {
    const char* name;
    bool noRecord;
    SPBasicSuite* basic;
  } cases[] = {{"no basic suite", false, nullptr},
               {"no AcquireSuite", false, &withoutEntries},
               {"no ReleaseSuite", false, &withoutRelease},
               {"no FilterRecord", true, HostBasicSuite()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record_.sSPBasic = c.basic;
    gFilterRecord = c.noRecord ? nullptr : &record_;
    const ParameterRecord before = params_;
    ResetSuiteCalls();
    EXPECT_EQ(ReadRegistryParameters(), errPlugInHostInsufficient);
    EXPECT_EQ(WriteRegistryParameters(), errPlugInHostInsufficient);
    ExpectSameRecord(params_, before);
    // Both operations must check the record, the basic suite and its two entries before the first
    // call. Acquiring without a ReleaseSuite would leave a suite that can't be given back.
    EXPECT_TRUE(SuiteCallLog().empty());
    EXPECT_TRUE(Recorded(kTovricKey).empty());
  }
}

// A clean run first records the sequence of calls, then the operation is repeated once for each
// call that can fail, with the fault on just that call. That makes 13 failing runs for the read
// (two acquisitions, Get, nine floats, the flag) and 14 for the write.
TEST_F(RegistryParametersTest, AFailureAtAnyCallIsReturnedAndEverythingIsGivenBack) {
  const ParameterRecord stored = Record(0.5f, 9.0f, 0);
  const ParameterRecord start = Record(0.1f, 1.6f, 1);
  // Free and ReleaseSuite are left out: an injected fault keeps the call from doing its work, so
  // the counts below could not return to zero.
  const std::vector<std::string> faultable = {"AcquireSuite", "Make", "PutUnitFloat", "PutBoolean",
                                              "Register",     "Get",  "GetUnitFloat", "GetBoolean"};
  struct Operation {
    const char* name;
    std::function<int32()> run;
    bool reads;
  } operations[] = {{"read", ReadRegistryParameters, true},
                    {"write", WriteRegistryParameters, false}};

  for (const Operation& op : operations) {
    SCOPED_TRACE(op.name);
    Plant(kTovricKey, ItemsOf(stored));
    params_ = start;
    ResetSuiteCalls();
    ASSERT_EQ(op.run(), 0);
    const std::vector<std::string> clean = LoggedEntries();

    std::map<std::string, int> seen;
    for (const std::string& entry : clean) {
      // Counted per entry name and from 1, the way InjectSuiteFault numbers its calls.
      const int number = ++seen[entry];
      if (std::find(faultable.begin(), faultable.end(), entry) == faultable.end()) continue;
      SCOPED_TRACE(entry + " #" + std::to_string(number));
      const bool acquire = entry == "AcquireSuite";
      // The acquisition code doesn't fit in 16 bits, so a result cut down to a short on its way
      // back would show.
      const int32 code = acquire ? int32(0x8BADF00Du) : int32(-4242);

      // Planting comes before the reset and the injection, so that its own Register is neither
      // logged nor hit by the fault.
      Plant(kTovricKey, ItemsOf(stored));
      params_ = start;
      ResetSuiteCalls();
      InjectSuiteFault(entry, number, code);
      EXPECT_EQ(op.run(), code);
      ClearSuiteFaults();

      const std::vector<std::string> log = LoggedEntries();
      // A failed acquisition is logged but holds nothing. If the second one fails, the log has two
      // acquisitions and one release.
      EXPECT_EQ(Count(log, "ReleaseSuite"), Count(log, "AcquireSuite") - (acquire ? 1 : 0));
      // A descriptor is held only once Get or Make has succeeded, so a failure in either of them,
      // or in an acquisition, must not lead to a Free.
      const bool heldDescriptor = !acquire && entry != "Get" && entry != "Make";
      EXPECT_EQ(Count(log, "Free"), heldDescriptor ? 1 : 0);
      EXPECT_EQ(GetHostSuiteCounts().acquiredSuites, 0);
      EXPECT_EQ(GetHostSuiteCounts().liveDescriptors, 0);

      // For a fault on the fourth GetUnitFloat, taken is 3: luminosity, saturation and adaptation
      // come from the entry and the rest stays as in start. A failing write must not touch the
      // record at all.
      ParameterRecord want = start;
      if (op.reads) {
        // Items before the failing one are taken, it and the later ones kept.
        const int taken = entry == "GetUnitFloat" ? number - 1 : entry == "GetBoolean" ? 9 : 0;
        for (int i = 0; i < taken; ++i) want.*kRecorded[i].field = stored.*kRecorded[i].field;
      }
      ExpectSameRecord(params_, want);
      ExpectSameItems(Recorded(kTovricKey), ItemsOf(stored));   // an earlier entry stays
    }
  }
}

// A host that reports success but hands out tables with holes.
const char* gHoleSuite = nullptr;
int gHoleEntry = -1;   // table slot to clear; -1: hand out no table at all

// Passes the call to the real host and alters the result only for the suite named in gHoleSuite.
// The real acquisition stands, so the caller still owes a release even when it refuses the table.
SPErr PI_CDECL AcquireWithHole(const char* name, int32 version, const void** suite) {
  SPErr err = HostBasicSuite()->AcquireSuite(name, version, suite);
  if (err != kSPNoError || std::strcmp(name, gHoleSuite) != 0) return err;
  // Static, because the caller goes on using the table after this returns. The 64 slots have to
  // hold the larger of the two suite tables.
  static void* copy[64];
  if (gHoleEntry < 0) {
    HostBasicSuite()->ReleaseSuite(name, version);   // nothing was handed out
    *suite = nullptr;
  } else {
    const std::size_t bytes = std::strcmp(name, kPSActionDescriptorSuite) == 0
                                  ? sizeof(PSActionDescriptorProcs)
                                  : sizeof(PSDescriptorRegistryProcs);
    std::memcpy(copy, *suite, bytes);
    // The table is treated as an array of pointers, so gHoleEntry counts function slots from 0.
    copy[gHoleEntry] = nullptr;
    *suite = copy;
  }
  return err;
}

TEST_F(RegistryParametersTest, SuiteTablesWithMissingEntriesAreRefused) {
  static SPBasicSuite holey;
  holey = *HostBasicSuite();
  holey.AcquireSuite = AcquireWithHole;
  record_.sSPBasic = &holey;
  struct Case {
    const char* suite;
    int entry;
    // Each operation asks only for the entries it uses: without Register a read still works and a
    // write is refused, and without Get it is the other way round.
    int32 read, write;
  } cases[] = {
      {kPSDescriptorRegistrySuite, -1, errPlugInHostInsufficient, errPlugInHostInsufficient},
      {kPSActionDescriptorSuite, -1, errPlugInHostInsufficient, errPlugInHostInsufficient},
      {kPSDescriptorRegistrySuite, 0, 0, errPlugInHostInsufficient},   // Register
      {kPSDescriptorRegistrySuite, 2, errPlugInHostInsufficient, 0},   // Get
      {kPSActionDescriptorSuite, 11, 0, errPlugInHostInsufficient},    // PutUnitFloat
      {kPSActionDescriptorSuite, 27, errPlugInHostInsufficient, 0},    // GetBoolean
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.suite) + " slot " + std::to_string(c.entry));
    gHoleSuite = c.suite;
    gHoleEntry = c.entry;
    // Planted afresh for each case, so a read that isn't refused has an entry to go through and
    // needs the getters.
    Plant(kTovricKey, ItemsOf(params_));
    EXPECT_EQ(ReadRegistryParameters(), c.read);
    EXPECT_EQ(WriteRegistryParameters(), c.write);
    // Also covers the intact suite of the pair, which has to be released when the other one is
    // refused.
    EXPECT_EQ(GetHostSuiteCounts().acquiredSuites, 0);
    EXPECT_EQ(GetHostSuiteCounts().liveDescriptors, 0);
  }
}

}  // namespace
