// The whole-image pass, called directly with the per-call globals set.
#include <vector>

#include "frame_fixture.h"

namespace {

// The output buffer is a 64 by 48 image with three bytes a pixel, so a row takes 192 bytes and the
// whole 9216. The tests compare the pointer and row size that reach the pass with these.
class DoFilterTest : public FrameTest {
 protected:
  DoFilterTest() : pixels(64 * 48 * 3) {
    host.record.outData = pixels.data();
    host.record.outRowBytes = 64 * 3;
    host.InstallGlobals();
    host.result = memFullErr;  // whatever was there before is replaced
  }

  std::vector<uint8> pixels;
  // The order is top, left, bottom, right: 48 rows by 64 columns.
  const VRect filterRect{0, 0, 48, 64};
  const VRect empty{0, 0, 0, 0};
};

TEST_F(DoFilterTest, RequestsEverythingRunsThePassThenAsksAbort) {
  DoFilter();

  EXPECT_EQ(host.result, noErr);
  // The order matters as much as the calls: both progress steps come before the request, and the
  // abort question only after the pass has run.
  EXPECT_EQ(host.events, (std::vector<std::string>{"progress 1/10", "progress 5/10",
                                                   "advanceState", "imagePass", "abortProc"}));
  ASSERT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.requests[0].outRect, filterRect);
  EXPECT_EQ(host.requests[0].outLoPlane, 0);
  // The last plane is inclusive, so 0 to 2 asks for all three channels in one request.
  EXPECT_EQ(host.requests[0].outHiPlane, 2);
  ASSERT_EQ(fakes::passCalls.size(), 1u);
  EXPECT_EQ(fakes::passCalls[0].outData, pixels.data());
  EXPECT_EQ(fakes::passCalls[0].rect, filterRect);
  EXPECT_EQ(fakes::passCalls[0].rowBytes, 64 * 3);
  EXPECT_EQ(host.OutRect(), empty);
}

// Tiles of 16 by 16 would cut this image into 4 by 3, or 12 requests; exactly one is expected.
TEST_F(DoFilterTest, TheHostsTileSizeDoesNotSplitTheRequest) {
  host.record.outTileWidth = 16;
  host.record.outTileHeight = 16;
  DoFilter();
  ASSERT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.requests[0].outRect, filterRect);
}

TEST_F(DoFilterTest, PassGetsTheRectangleAsTheHostLeftIt) {
  const VRect offOrigin{10, 20, 40, 60};
  host.SetFilterRect(offOrigin);
  const VRect delivered{10, 20, 38, 60};  // the host answers with its own rows
  host.onAdvanceState = [this, delivered] {
    // The fake host shortens the rectangle from bottom 40 to 38 during the call. A pass given a
    // copy saved before the request would still see 40.
    host.bigDocument.outRect32 = delivered;
    return noErr;
  };

  DoFilter();

  EXPECT_EQ(host.requests[0].outRect, offOrigin);
  ASSERT_EQ(fakes::passCalls.size(), 1u);
  EXPECT_EQ(fakes::passCalls[0].rect, delivered);
}

// The outcomes that stop or change the pass.
struct FailureCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture and work on the host they
  // are given.
  void (*arrange)(FakeHost&);
  int16 expected;
  size_t progressCalls;
  bool requested;
  bool passRuns;
  bool abortAsked;
  // Compared only when a request was made; in the other cases the value is not looked at.
  bool outRectEmptied;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class DoFilterFailure : public DoFilterTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DoFilterFailure, Outcome) {
  const FailureCase& c = GetParam();
  c.arrange(host);

  DoFilter();

  EXPECT_EQ(host.result, c.expected);
  EXPECT_EQ(host.progress.size(), c.progressCalls);
  EXPECT_EQ(host.requests.size(), c.requested ? 1u : 0u);
  EXPECT_EQ(fakes::passCalls.size(), c.passRuns ? 1u : 0u);
  EXPECT_EQ(host.abortCalls, c.abortAsked ? 1 : 0);
  // When it is not emptied, the rectangle must still be the one requested.
  if (c.requested) {
    EXPECT_EQ(host.OutRect(), c.outRectEmptied ? empty : filterRect);
  }
}

// One progress call means the pass was refused before the request; two without a pass mean it
// stopped at the request or at the missing buffer. The rectangle is emptied once the pass has run,
// even if the pass fails or the user cancels, and stays as requested when the pass never ran. A
// failing pass keeps its own error, and abort is not asked.
const FailureCase kFailureCases[] = {
    {"ZeroTileWidth", [](FakeHost& h) { h.record.outTileWidth = 0; }, filterBadParameters, 1,
     false, false, false, false},
    {"ZeroTileHeight", [](FakeHost& h) { h.record.outTileHeight = 0; }, filterBadParameters, 1,
     false, false, false, false},
    {"NoAdvanceState", [](FakeHost& h) { h.record.advanceState = nullptr; },
     filterBadParameters, 1, false, false, false, false},
    {"AdvanceStateFails", [](FakeHost& h) { h.advanceStateResult = readErr; }, readErr, 2, true,
     false, false, false},
    {"NoOutputBuffer", [](FakeHost& h) { h.record.outData = nullptr; }, filterBadParameters, 2,
     true, false, false, false},
    {"AbortAfterThePass", [](FakeHost& h) { h.abortAnswer = 1; }, userCanceledErr, 2, true, true,
     true, true},
    {"PassWithoutMemory", [](FakeHost&) { fakes::passAction = [] { return OSErr(memFullErr); }; },
     memFullErr, 2, true, true, false, true},
    // Callbacks a host may leave out are skipped.
    {"NoProgressProc", [](FakeHost& h) { h.record.progressProc = nullptr; }, noErr, 0, true,
     true, true, true},
    {"NoAbortProc", [](FakeHost& h) { h.record.abortProc = nullptr; }, noErr, 2, true, true,
     false, true},
};

// Each name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(DoFilter, DoFilterFailure, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
