// The parameters, prepare, start, continue and finish selectors through the
// entry point, with Tovric's handlers bound.
#include <vector>

#include "frame_fixture.h"

namespace {

using ParametersSelector = FrameTest;

// The initial state is not all zero bytes, because the scale starts at 1, so clearing the record
// alone would not pass.
void ExpectInitialPreviewState(const PreviewState& s) {
  EXPECT_EQ(s.previewRect, (VRect{0, 0, 0, 0}));
  EXPECT_EQ(s.previewScale, 1.0f);
  EXPECT_EQ(s.previewBufferID, nullptr);
  EXPECT_EQ(s.previewBuffer, nullptr);
  EXPECT_EQ(s.previewWidth, 0);
  EXPECT_EQ(s.previewHeight, 0);
  EXPECT_EQ(s.previewPlaneBytes, 0);
}

TEST_F(ParametersSelector, CreatesBothHandlesWithDefaults) {
  EXPECT_EQ(host.Call(filterSelectorParameters), noErr);

  // The settings handle is made first, then the preview state. The 44 bytes are ten 4-byte floats
  // and 4 more for the flag and trailing bytes; the literal makes a change of layout fail here.
  EXPECT_EQ(host.newSizes, (std::vector<int32>{44, int32(sizeof(PreviewState))}));
  ExpectSameSettings(*Settings(), TovricDefaults());
  ExpectInitialPreviewState(*Preview());
  for (Handle h : {host.record.parameters, DataHandle()}) {
    EXPECT_EQ(host.LockCount(h), 1);
    EXPECT_EQ(host.UnlockCount(h), 1);
  }
}

TEST_F(ParametersSelector, ResetsExistingHandlesButKeepsTheTrailingBytes) {
  GiveBothHandles();

  EXPECT_EQ(host.Call(filterSelectorParameters), noErr);

  EXPECT_TRUE(host.newSizes.empty());
  ExpectSameSettings(*Settings(), TovricDefaults());
  // The pattern from GiveBothHandles survives, so the reset has to assign the settings field by
  // field and not overwrite the whole record.
  for (uint8 b : Settings()->unused) EXPECT_EQ(b, 0x11);
  ExpectInitialPreviewState(*Preview());
}

// newProc refusing one or both handles, at parameters and at prepare.
struct RefusalCase {
  const char* name;
  int16 selector;
  bool refuseParameters;
  bool refusePreviewState;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class HandleRefused : public FrameTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(HandleRefused, ReportsMemFullKeepsTheOtherAndWritesNothing) {
  const RefusalCase& c = GetParam();
  // The hook can tell the two requests apart only by size, which works as long as PreviewState is
  // not 44 bytes itself.
  host.refuseNew = [&c](int32 size) {
    return (size == 44 && c.refuseParameters) ||
           (size == int32(sizeof(PreviewState)) && c.refusePreviewState);
  };
  // Well above the estimate of 18432 bytes, so the lowering checked for prepare at the end is
  // visible.
  host.record.maxSpace = 100000000;

  EXPECT_EQ(host.Call(c.selector), memFullErr);

  // Both creations were tried, whichever failed first.
  EXPECT_EQ(host.newSizes.size(), 2u);
  // A refused handle stays null, while the one that was granted remains in the host's record or
  // data slot for a later call.
  EXPECT_EQ(host.record.parameters == nullptr, c.refuseParameters);
  EXPECT_EQ(host.dataSlot == 0, c.refusePreviewState);
  for (Handle h : {host.record.parameters, DataHandle()}) {
    if (h == nullptr) continue;
    EXPECT_EQ(host.LockCount(h), 0);
    EXPECT_EQ(host.UnlockCount(h), 1);  // the tail unlocks what exists
    // Fresh handles from the fake host are filled with 0xA5, so an unchanged fill proves that no
    // defaults were written to the surviving handle.
    for (int i = 0; i < host.HandleSize(h); ++i) ASSERT_EQ(uint8(host.HandleBytes(h)[i]), 0xA5);
  }
  EXPECT_EQ(host.strayHandleCalls, 0);
  // Prepare still makes its memory estimate when a handle could not be created: 2 bytes x 3 planes
  // x 64 x 48 = 18432.
  if (c.selector == filterSelectorPrepare) {
    EXPECT_EQ(host.record.bufferSpace, 0);
    EXPECT_EQ(host.record.maxSpace, 2 * 3 * 64 * 48);
  }
}

const RefusalCase kRefusalCases[] = {
    {"ParametersHandle", filterSelectorParameters, true, false},
    {"PreviewStateHandle", filterSelectorParameters, false, true},
    {"BothHandles", filterSelectorParameters, true, true},
    {"ParametersHandleAtPrepare", filterSelectorPrepare, true, false},
};

INSTANTIATE_TEST_SUITE_P(Selectors, HandleRefused, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// lockProc answering NULL for either handle.
class LockRefused : public FrameTest, public ::testing::WithParamInterface<int> {};

TEST_P(LockRefused, ReportsMemFullAndLeavesBothRecordsAlone) {
  GiveBothHandles();
  // The handles must exist before this point, because the hook recognises the refused one by its
  // value.
  const Handle refused = GetParam() == 0 ? host.record.parameters : DataHandle();
  host.refuseLock = [refused](Handle h) { return h == refused; };

  // Each of these selectors locks both handles once per call, which gives the three locks per
  // handle counted below.
  for (int16 selector : {filterSelectorParameters, filterSelectorStart, filterSelectorFinish}) {
    SCOPED_TRACE(selector);
    EXPECT_EQ(host.Call(selector), memFullErr);
  }

  // Start gave up before the dialog and finish before registering, so a failed lock leaves nothing
  // half done.
  EXPECT_EQ(fakes::dialogCalls, 0);
  EXPECT_EQ(recorded::registerCalls, 0);
  for (Handle h : {host.record.parameters, DataHandle()}) {
    EXPECT_EQ(host.LockCount(h), 3);  // both locks are made every time
    // The refused handle is unlocked as often as the other one, although its lock answered NULL.
    EXPECT_EQ(host.UnlockCount(h), 3);
  }
  // Copies the raw bytes of the record, so the trailing bytes are compared along with the
  // settings.
  for (uint8 b : std::vector<uint8>(reinterpret_cast<uint8*>(Settings()),
                                    reinterpret_cast<uint8*>(Settings() + 1)))
    ASSERT_EQ(b, 0x11);
  for (uint8 b : std::vector<uint8>(reinterpret_cast<uint8*>(Preview()),
                                    reinterpret_cast<uint8*>(Preview() + 1)))
    ASSERT_EQ(b, 0x22);
}

INSTANTIATE_TEST_SUITE_P(Selectors, LockRefused, ::testing::Values(0, 1),
                         [](const auto& info) {
                           return std::string(info.param == 0 ? "ParametersHandle"
                                                              : "PreviewStateHandle");
                         });

// A handle the host reports too small for its record (another plug-in's,
// an older layout's) is never locked or written.
TEST_F(FrameTest, AHandleTooSmallForItsRecordIsRefused) {
  // In the first two rows one handle has its full size, so the refusal must come from the other.
  // The 40 bytes would hold the ten floats but not the flag, and the preview state is 4 bytes
  // short.
  const struct {
    const char* name;
    int32 parametersSize;
    int32 previewStateSize;
  } cases[] = {{"parameters", 40, int32(sizeof(PreviewState))},
               {"preview state", 44, int32(sizeof(PreviewState)) - 4},
               {"empty", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // New handles each round, so their lock counts start at 0 and the checks after the inner loop
    // speak for this case alone.
    host.record.parameters = host.AddHandle(c.parametersSize);
    host.dataSlot = reinterpret_cast<intptr_t>(host.AddHandle(c.previewStateSize));
    for (int16 selector : {filterSelectorParameters, filterSelectorPrepare, filterSelectorStart,
                           filterSelectorFinish}) {
      SCOPED_TRACE(selector);
      EXPECT_EQ(host.Call(selector), filterBadParameters);
    }
    EXPECT_EQ(host.LockCount(host.record.parameters), 0);
    EXPECT_EQ(host.LockCount(DataHandle()), 0);
  }
  EXPECT_EQ(fakes::dialogCalls, 0);
}

using PrepareSelector = FrameTest;

TEST_F(PrepareSelector, WithBothHandlesLeavesTheRecordsAlone) {
  GiveBothHandles();
  // A nonzero start, so the 0 expected below shows that prepare wrote the field.
  host.record.bufferSpace = 12345;

  EXPECT_EQ(host.Call(filterSelectorPrepare), noErr);

  EXPECT_TRUE(host.newSizes.empty());
  const std::vector<uint8> settings(reinterpret_cast<uint8*>(Settings()),
                                    reinterpret_cast<uint8*>(Settings() + 1));
  // Prepare accepts whatever the handles hold: the pattern makes no sensible settings, yet it is
  // neither checked nor replaced by defaults.
  EXPECT_EQ(settings, std::vector<uint8>(sizeof(ParameterRecord), 0x11));
  const std::vector<uint8> preview(reinterpret_cast<uint8*>(Preview()),
                                   reinterpret_cast<uint8*>(Preview() + 1));
  EXPECT_EQ(preview, std::vector<uint8>(sizeof(PreviewState), 0x22));
  EXPECT_EQ(host.record.bufferSpace, 0);
  EXPECT_EQ(host.record.maxSpace, 2 * 3 * 64 * 48);
  EXPECT_EQ(host.LockCount(host.record.parameters), 1);
  EXPECT_EQ(host.UnlockCount(host.record.parameters), 1);
}

// The two records are reset as a pair: if either handle had to be created, the contents of the one
// that already existed are replaced by defaults too.
TEST_F(PrepareSelector, WithOneHandleMissingCreatesItAndResetsBoth) {
  for (bool dropParameters : {true, false}) {
    SCOPED_TRACE(dropParameters);
    GiveBothHandles();
    if (dropParameters)
      host.record.parameters = nullptr;
    else
      host.dataSlot = 0;
    // Without this the second round would still see the first round's creation and count two.
    host.newSizes.clear();

    EXPECT_EQ(host.Call(filterSelectorPrepare), noErr);

    EXPECT_EQ(host.newSizes.size(), 1u);
    ExpectSameSettings(*Settings(), TovricDefaults());
    ExpectInitialPreviewState(*Preview());
  }
}

// The estimate: 2 bytes per plane (mask included) and pixel of the filter
// rectangle, lowered into maxSpace only where the host offered more.
struct EstimateCase {
  const char* name;
  VRect filterRect;
  bool bigDocument;
  bool mask;
  int32 maxSpace;
  int32 expected;
};

void PrintTo(const EstimateCase& c, std::ostream* os) { *os << c.name; }

class MemoryEstimate : public FrameTest, public ::testing::WithParamInterface<EstimateCase> {};

TEST_P(MemoryEstimate, LowersMaxSpace) {
  const EstimateCase& c = GetParam();
  GiveBothHandles();
  host.SetBigDocument(c.bigDocument);
  host.SetFilterRect(c.filterRect);
  // One byte is enough because the estimate only asks whether there is a mask and does not read
  // it.
  static uint8 maskByte;
  host.record.maskData = c.mask ? &maskByte : nullptr;
  host.record.maxSpace = c.maxSpace;
  host.record.bufferSpace = 777;

  EXPECT_EQ(host.Call(filterSelectorPrepare), noErr);

  EXPECT_EQ(host.record.maxSpace, c.expected);
  EXPECT_EQ(host.record.bufferSpace, 0);
}

// Larger than the estimates in the table that fit in 32 bits, so an unchanged value means that the
// estimate was not applied.
constexpr int32 kOffered = 100000000;

// A 1000 x 1000 rectangle needs 1000 x 1000 x 3 x 2 = 6000000 bytes, and 8000000 with the mask as
// a fourth plane. An offer of 5000000 is already lower and stays. Where the estimate does not fit
// in a signed 32-bit value the offer also stays, and that holds below the range too: the reversed
// rectangle is 20000 high and -20000 wide, which gives -2.4e9.
const EstimateCase kEstimateCases[] = {
    {"Square1000", {0, 0, 1000, 1000}, true, false, kOffered, 6000000},
    {"Square1000WithMask", {0, 0, 1000, 1000}, true, true, kOffered, 8000000},
    {"HostOffersLess", {0, 0, 1000, 1000}, true, false, 5000000, 5000000},
    {"SixteenBitFields", {0, 0, 1000, 1000}, false, false, kOffered, 6000000},
    {"OffOrigin", {10, 20, 110, 220}, true, false, kOffered, 2 * 3 * 100 * 200},
    {"EmptyRectangle", {5, 5, 5, 5}, true, false, kOffered, 0},
    // 65536 x 65536 x 3 planes: the 32-bit product wraps to 0, which would
    // have told the host we need no memory at all.
    {"AreaBeyond32Bits", {0, 0, 65536, 65536}, true, false, kOffered, kOffered},
    // 20000 x 20000 x 3 x 2 = 2.4e9, just past the signed 32-bit range.
    {"EstimateBeyond32Bits", {0, 0, 20000, 20000}, true, false, kOffered, kOffered},
    // Widths of 2^32 - 1: even the 64-bit product overflows.
    {"ExtremeCoordinates", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, true, false, kOffered,
     kOffered},
    // A reversed rectangle whose estimate lies below the 32-bit range.
    {"ReversedBeyond32Bits", {0, 20000, 20000, 0}, true, false, kOffered, kOffered},
};

INSTANTIATE_TEST_SUITE_P(PrepareSelector, MemoryEstimate, ::testing::ValuesIn(kEstimateCases),
                         [](const auto& info) { return std::string(info.param.name); });

class StartSelector : public FrameTest {
 protected:
  StartSelector() {
    // The settings begin as the 0x11 pattern, not as defaults, so a test that depends on
    // particular values must assign them itself.
    GiveBothHandles();
    static uint8 pixels[64 * 48 * 3];
    host.record.outData = pixels;
    host.record.outRowBytes = 64 * 3;
  }

  // Moves every setting and the flag, as a user could.
  static void EditEverything() {
    // Meant to be called from a dialog hook, where gParameters points at the settings being
    // edited.
    ParameterRecord* p = gParameters;
    for (float* f : {&p->luminosity, &p->saturation, &p->strength, &p->radius, &p->adaptation,
                     &p->contrast, &p->highlights, &p->shadows, &p->midtones, &p->gamma})
      *f += 0.5f;
    p->ignS = p->ignS ? 0 : 1;
  }

  void RecordSettings() {
    recorded::hasEntry = true;
    // Nine keys for ten settings: gamma has none. The values come back with the percent unit but
    // are used unscaled, so 0.1 is read as 0.1f.
    recorded::floats = {{FourCC("lumi"), 0.1}, {FourCC("satu"), 0.2}, {FourCC("adap"), 0.3},
                        {FourCC("cont"), 0.4}, {FourCC("high"), 0.5}, {FourCC("shad"), 0.6},
                        {FourCC("mids"), 0.7}, {FourCC("radi"), 0.8}, {FourCC("strg"), 0.9}};
    recorded::hasFlag = true;
    recorded::flag = 1;
  }
};

TEST_F(StartSelector, OkRunsTheFilterWithTheEditedSettings) {
  *Settings() = TovricDefaults();
  fakes::dialogAction = [] {
    gParameters->gamma = 2.0f;
    *gResult = memFullErr;  // a failed preview inside the dialog
    return int32(1);
  };

  // The error that the hook left in the result word does not outlive an OK: the pass still runs
  // and the call reports success.
  EXPECT_EQ(host.Call(filterSelectorStart), noErr);

  EXPECT_EQ(fakes::dialogCalls, 1);
  EXPECT_EQ(fakes::passCalls.size(), 1u);
  EXPECT_EQ(Settings()->gamma, 2.0f);
  EXPECT_EQ(host.UnlockCount(host.record.parameters), 1);
}

TEST_F(StartSelector, AnythingButOkRestoresTheSettingsAsRead) {
  // Only 1 counts as OK, so 0 and -1 end as a cancel just like 2.
  for (int32 endCode : {2, -1, 0}) {
    SCOPED_TRACE(endCode);
    *Settings() = TovricDefaults();
    // Not the default of 1.0, so restoring defaults in place of the earlier settings would be
    // noticed.
    Settings()->gamma = 1.7f;
    std::memset(Settings()->unused, 0x33, sizeof Settings()->unused);
    RecordSettings();
    ParameterRecord seen{};
    fakes::dialogAction = [&seen, endCode] {
      // Copied before the edits, so it holds what the dialog was given, with the recorded values
      // already applied.
      seen = *gParameters;
      EditEverything();
      return endCode;
    };

    EXPECT_EQ(host.Call(filterSelectorStart), userCanceledErr);

    // The snapshot is taken after the recorded settings were read.
    ExpectSameSettings(*Settings(), seen);
    EXPECT_EQ(Settings()->luminosity, 0.1f);
    // Recorded as 1 and switched to 0 by the edits, so a 1 here can only come from the restore.
    EXPECT_EQ(Settings()->ignS, 1);
    EXPECT_EQ(Settings()->gamma, 1.7f);  // gamma is never recorded
    for (uint8 b : Settings()->unused) EXPECT_EQ(b, 0x33);
  }
  EXPECT_TRUE(fakes::passCalls.empty());
}

TEST_F(StartSelector, NothingRecordedRestoresTheHandlesSettings) {
  // Contrast and the flag differ from the defaults, so falling back to defaults would not pass for
  // a restore.
  ParameterRecord before = TovricDefaults();
  before.contrast = -0.25f;
  before.ignS = 1;
  *Settings() = before;
  fakes::dialogAction = [] {
    EditEverything();
    return int32(2);
  };

  EXPECT_EQ(host.Call(filterSelectorStart), userCanceledErr);

  ExpectSameSettings(*Settings(), before);
}

// A preview state whose handle was made but never initialised (its lock
// failed on that selector) names a buffer the host never gave out: the
// dialog must not be handed it to release.
TEST_F(StartSelector, TheDialogOpensWithNoPreviewBufferHeld) {
  // The 0x22 pattern plays the uninitialised state; if the ID were null from the start, the check
  // at the end would prove nothing.
  ASSERT_NE(Preview()->previewBufferID, nullptr);
  // Starts non-null, so a hook that did not run cannot pass for a cleared ID.
  BufferID seen = reinterpret_cast<BufferID>(1);
  fakes::dialogAction = [&seen] {
    seen = gPreviewState->previewBufferID;
    // The end code carries a second check: a null buffer cancels with 2, while one still set would
    // answer OK and make the expected userCanceledErr fail.
    return int32(gPreviewState->previewBuffer == nullptr ? 2 : 1);
  };

  EXPECT_EQ(host.Call(filterSelectorStart), userCanceledErr);
  EXPECT_EQ(seen, nullptr);
}

TEST_F(StartSelector, MissingHandleShowsNoDialog) {
  host.record.parameters = nullptr;
  EXPECT_EQ(host.Call(filterSelectorStart), filterBadParameters);
  EXPECT_EQ(fakes::dialogCalls, 0);
}

// Continue empties the input, output and mask rectangles in the fields in
// force and leaves the other set alone.
TEST_F(FrameTest, ContinueEmptiesAllThreeRectangles) {
  for (bool big : {true, false}) {
    SCOPED_TRACE(big);
    host.SetBigDocument(big);
    const Rect r16{1, 2, 30, 40};
    const VRect r32{100, 200, 3000, 4000};
    // No handles are given in this test, so continue has to work without them. Both sets of fields
    // start non-empty, so an emptied or untouched one can be told apart.
    host.record.inRect = host.record.outRect = host.record.maskRect = r16;
    host.bigDocument.inRect32 = host.bigDocument.outRect32 = host.bigDocument.maskRect32 = r32;

    EXPECT_EQ(host.Call(filterSelectorContinue), noErr);

    const VRect empty{0, 0, 0, 0};
    EXPECT_EQ(host.InRect(), empty);
    EXPECT_EQ(host.OutRect(), empty);
    EXPECT_EQ(host.MaskRect(), empty);
    // Checks the set that is not in force: its coordinates must still be those assigned at the top
    // of the loop.
    if (big) {
      EXPECT_EQ(host.record.outRect.bottom, 30);
      EXPECT_EQ(host.record.maskRect.right, 40);
    } else {
      EXPECT_EQ(host.bigDocument.outRect32, r32);
      EXPECT_EQ(host.bigDocument.maskRect32, r32);
    }
  }
}

TEST_F(FrameTest, FinishRecordsTheSettingsAndIgnoresAFailedWrite) {
  GiveBothHandles();
  EXPECT_EQ(host.Call(filterSelectorFinish), noErr);
  EXPECT_EQ(recorded::registerCalls, 1);

  // The settings could not be recorded, yet finish reports success, and the count shows that the
  // attempt was made.
  recorded::registerResult = memFullErr;
  EXPECT_EQ(host.Call(filterSelectorFinish), noErr);
  EXPECT_EQ(recorded::registerCalls, 2);

  host.record.parameters = nullptr;
  EXPECT_EQ(host.Call(filterSelectorFinish), filterBadParameters);
  // The missing handle is refused before anything is registered, so the count stays at 2.
  EXPECT_EQ(recorded::registerCalls, 2);
}

}  // namespace
