// The entry point: dispatch, the about selector, odd host input, the
// exception boundary and the floating-point state.
#include <stdexcept>

#include "fpu_state.h"
#include "frame_fixture.h"

namespace {

using PluginMainTest = FrameTest;

TEST_F(PluginMainTest, AboutShowsTheBoxAndTouchesNothingElse) {
  GiveBothHandles();
  SPBasicSuite aboutSuite{};
  host.about->sSPBasic = &aboutSuite;
  // Cleared first, so the check below proves that this call set the pointer, and from the
  // AboutRecord's own suite.
  gBasicSuite = nullptr;

  // The AboutRecord is 256 bytes; reading bigDocumentData through it would
  // read past its end, which the sanitizer build reports.
  EXPECT_EQ(host.CallAbout(), noErr);

  EXPECT_EQ(fakes::aboutCalls, 1);
  EXPECT_EQ(fakes::lastAbout, host.about);
  EXPECT_EQ(gBasicSuite, &aboutSuite);
  EXPECT_TRUE(host.newSizes.empty());
  for (Handle h : {host.record.parameters, DataHandle()}) {
    EXPECT_EQ(host.LockCount(h), 0);
    EXPECT_EQ(host.UnlockCount(h), 0);
  }
  // About leaves the 32-bit coordinate switch at 0, whereas the refused selectors in the next test
  // turn it on.
  EXPECT_EQ(host.bigDocument.PluginUsing32BitCoordinates, 0);
}

TEST_F(PluginMainTest, SelectorsWithoutHandlerAreRefusedAndStillUnlock) {
  GiveBothHandles();
  int calls = 0;
  // The values lie just outside the selectors 0 to 5 on both sides and at both ends of int16, so a
  // dispatch that checks one bound alone would show up.
  for (int16 selector : {int16(6), int16(-1), int16(INT16_MIN), int16(INT16_MAX)}) {
    SCOPED_TRACE(selector);
    // Set back each round, so the 1 expected below comes from this call and not from an earlier
    // one.
    host.bigDocument.PluginUsing32BitCoordinates = 0;

    EXPECT_EQ(host.Call(selector), filterBadParameters);
    calls++;

    EXPECT_EQ(host.bigDocument.PluginUsing32BitCoordinates, 1);
    EXPECT_EQ(host.LockCount(host.record.parameters), 0);
    // The unlock on the way out does not depend on a lock having been made: locks stay at 0 while
    // unlocks grow by one per call, and the fake's counts add up over the loop.
    EXPECT_EQ(host.UnlockCount(host.record.parameters), calls);
    EXPECT_EQ(host.UnlockCount(DataHandle()), calls);
  }
  EXPECT_TRUE(host.newSizes.empty());
}

TEST_F(PluginMainTest, MissingRecordDataSlotOrResultWordDoNotCrash) {
  int16 result = 0;
  PluginMain(filterSelectorParameters, nullptr, &host.dataSlot, &result);
  EXPECT_EQ(result, filterBadParameters);

  result = 0;
  PluginMain(filterSelectorAbout, nullptr, &host.dataSlot, &result);
  EXPECT_EQ(result, filterBadParameters);
  EXPECT_EQ(fakes::aboutCalls, 0);

  // With neither a record nor a result word there is nowhere to report to, so coming back at all
  // is the whole check.
  PluginMain(filterSelectorStart, nullptr, &host.dataSlot, nullptr);

  result = 0;
  // A missing data slot is refused before anything is allocated, although the record itself could
  // have taken a settings handle.
  PluginMain(filterSelectorParameters, &host.record, nullptr, &result);
  EXPECT_EQ(result, filterBadParameters);
  EXPECT_TRUE(host.newSizes.empty());

  // Without a result word the call still does its work.
  PluginMain(filterSelectorParameters, &host.record, &host.dataSlot, nullptr);
  ASSERT_NE(host.record.parameters, nullptr);
  ASSERT_NE(host.dataSlot, 0);
  ExpectSameSettings(*Settings(), TovricDefaults());
}

// A host record without the handle callbacks a handler needs.
struct MissingCallbackCase {
  const char* name;
  // Applied after the handles are given and just before the call.
  void (*breakHost)(FakeHost&);
  int16 selector;
  // Start refuses a missing handle with the same filterBadParameters, so the cases at start and
  // finish supply both handles; the result can then come only from the missing callback.
  bool handlesPresent;
  int16 expected;
};

void PrintTo(const MissingCallbackCase& c, std::ostream* os) { *os << c.name; }

class MissingHandleCallbacks : public FrameTest,
                               public ::testing::WithParamInterface<MissingCallbackCase> {};

TEST_P(MissingHandleCallbacks, AreReportedNotFollowed) {
  const MissingCallbackCase& c = GetParam();
  if (c.handlesPresent) GiveBothHandles();
  c.breakHost(host);

  EXPECT_EQ(host.Call(c.selector), c.expected);
  EXPECT_EQ(fakes::dialogCalls, 0);
  EXPECT_EQ(recorded::registerCalls, 0);
  EXPECT_EQ(host.strayHandleCalls, 0);
}

// A callback that is absent gives filterBadParameters, unlike one that is present and refuses,
// which gives memFullErr in the selector tests. NoNewProc runs without handles because only then
// does prepare have to create them.
const MissingCallbackCase kMissingCallbackCases[] = {
    {"NoHandleProcsAtParameters", [](FakeHost& h) { h.record.handleProcs = nullptr; },
     filterSelectorParameters, false, filterBadParameters},
    {"NoHandleProcsAtStart", [](FakeHost& h) { h.record.handleProcs = nullptr; },
     filterSelectorStart, true, filterBadParameters},
    {"NoNewProc", [](FakeHost& h) { h.handleProcs.newProc = nullptr; }, filterSelectorPrepare,
     false, filterBadParameters},
    {"NoLockProcAtStart", [](FakeHost& h) { h.handleProcs.lockProc = nullptr; },
     filterSelectorStart, true, filterBadParameters},
    {"NoLockProcAtFinish", [](FakeHost& h) { h.handleProcs.lockProc = nullptr; },
     filterSelectorFinish, true, filterBadParameters},
    // Nothing to unlock with: the work stands and the call succeeds.
    {"NoUnlockProc", [](FakeHost& h) { h.handleProcs.unlockProc = nullptr; },
     filterSelectorParameters, false, noErr},
};

INSTANTIATE_TEST_SUITE_P(PluginMain, MissingHandleCallbacks,
                         ::testing::ValuesIn(kMissingCallbackCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What escapes a handler becomes the result word; nothing leaves PluginMain.
struct ThrowCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table below cannot capture anything.
  void (*doThrow)();
  int16 expected;
};

void PrintTo(const ThrowCase& c, std::ostream* os) { *os << c.name; }

class ExceptionBoundary : public FrameTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ExceptionBoundary, FromTheDialogBecomesTheResultAndHandlesAreUnlocked) {
  GiveBothHandles();
  // GetParam is static, so the hook reaches the case without a capture.
  fakes::dialogAction = [] {
    GetParam().doThrow();
    // Not reached once doThrow throws; it gives the lambda its return type.
    return int32(1);
  };

  // Starts as success: if an exception did escape, the assignment would be skipped and the
  // comparison below would fail as well.
  int16 result = 0;
  EXPECT_NO_THROW(result = host.Call(filterSelectorStart));

  EXPECT_EQ(result, GetParam().expected);
  EXPECT_TRUE(fakes::passCalls.empty());
  // Exactly one unlock for each handle shows that the exception path neither skips the unlocking
  // nor repeats it.
  EXPECT_EQ(host.UnlockCount(host.record.parameters), 1);
  EXPECT_EQ(host.UnlockCount(DataHandle()), 1);
}

TEST_P(ExceptionBoundary, FromTheImagePassBecomesTheResult) {
  GiveBothHandles();
  // Room for the fake host's 64 x 48 rectangle at three bytes per pixel, matching the row bytes
  // below. No dialogAction is set, so the dialog ends with 1 and start goes on to the pass.
  static uint8 pixels[64 * 48 * 3];
  host.record.outData = pixels;
  host.record.outRowBytes = 64 * 3;
  fakes::passAction = [] {
    GetParam().doThrow();
    return noErr;
  };

  int16 result = 0;
  EXPECT_NO_THROW(result = host.Call(filterSelectorStart));

  EXPECT_EQ(result, GetParam().expected);
  // The fake records the call before it runs the action, so one entry proves that the exception
  // came from inside the pass and that the pass was not tried again.
  EXPECT_EQ(fakes::passCalls.size(), 1u);
  EXPECT_EQ(host.UnlockCount(host.record.parameters), 1);
}

TEST_P(ExceptionBoundary, FromTheAboutBoxBecomesTheResult) {
  fakes::aboutAction = [] { GetParam().doThrow(); };
  int16 result = 0;
  EXPECT_NO_THROW(result = host.CallAbout());
  EXPECT_EQ(result, GetParam().expected);
}

// A catch clause does no integer conversions, so the casts decide the outcome. An int16 is taken
// as a host error code and passes through unchanged, a 32-bit integer of either sign becomes
// errPlugInHostInsufficient, and a standard exception or some other type, here a double, becomes
// filterBadParameters.
const ThrowCase kThrowCases[] = {
    {"AllocationOutOfMemory", [] { throw int16(memFullErr); }, memFullErr},
    {"AllocationBadSize", [] { throw int16(paramErr); }, paramErr},
    {"SuiteNotFound", [] { throw uint32(kSPSuiteNotFoundError); }, errPlugInHostInsufficient},
    {"SignedSuiteCode", [] { throw int32(-1); }, errPlugInHostInsufficient},
    {"StandardException", [] { throw std::runtime_error("x"); }, filterBadParameters},
    {"OtherValue", [] { throw 1.5; }, filterBadParameters},
};

INSTANTIATE_TEST_SUITE_P(PluginMain, ExceptionBoundary, ::testing::ValuesIn(kThrowCases),
                         [](const auto& info) { return std::string(info.param.name); });

#if defined(__i386__) || defined(__x86_64__)
// A host at 53-bit x87 precision with flush-to-zero: the plug-in computes
// in its own state and hands the host's back, also when a dialog ran and
// when the call ended by an exception.
class FpuStateAcrossPluginMain : public FrameTest {
 protected:
  static constexpr uint16_t kHostX87 = 0x027F;  // 53-bit precision, nearest, masked
  static constexpr uint32_t kHostMxcsr = 0x9F80;  // FTZ, nearest, masked
  static constexpr uint32_t kFlags = 0x3F;        // sticky exception flags

  void SetUp() override {
    // The state is saved before it is changed and written back in TearDown; otherwise later tests
    // in the same process would compute with 53-bit precision and flush-to-zero.
    saved_ = ReadFpuState();
    WriteFpuState(FpuState{kHostX87, kHostMxcsr});
  }
  void TearDown() override { WriteFpuState(saved_); }

  FpuState saved_{};
};

TEST_F(FpuStateAcrossPluginMain, PluginStateInsideHostStateAfter) {
  GiveBothHandles();
  FpuState inside{};
  // The hook refers to a local of this test and stays installed after it ends; the next fixture's
  // Reset drops it before another call can run it.
  fakes::dialogAction = [&inside] {
    inside = ReadFpuState();
    return int32(2);
  };

  // The host state is not set again between rounds, so the throwing round starts from what the
  // first call handed back.
  for (bool throwing : {false, true}) {
    SCOPED_TRACE(throwing);
    if (throwing)
      fakes::dialogAction = [&inside]() -> int32 {
        inside = ReadFpuState();
        throw int16(memFullErr);
      };
    host.Call(filterSelectorStart);

    const FpuState plugin = PluginFpuState();
    EXPECT_EQ(inside.x87Control, plugin.x87Control);
    // The sticky flags are left out because ordinary arithmetic sets them, for example on an
    // inexact result; only the control bits have to match.
    EXPECT_EQ(inside.mxcsr & ~kFlags, plugin.mxcsr & ~kFlags);
    const FpuState after = ReadFpuState();
    EXPECT_EQ(after.x87Control, kHostX87);
    EXPECT_EQ(after.mxcsr & ~kFlags, kHostMxcsr & ~kFlags);
  }
}
#endif

}  // namespace
