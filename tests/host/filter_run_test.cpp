// The host's run of the whole selector protocol, driven by small stand-in
// plug-ins: delivery before continue, write-back, and the image put back
// when a run fails.
#include <gtest/gtest.h>

#include <vector>

#include "filter_host.h"
#include "handle_suite.h"

namespace {

// What StandIn does during a run. Each test stores its choice in gBehaviour before it calls
// RunFilter.
enum class Behaviour {
  invertInStart,       // asks for the output itself (advanceState), inverts, empties
  invertInContinue,    // sets the output rectangle; inverts in continue
  neverEmpties,        // leaves the mask rectangle set forever
  failsInContinue,     // inverts, then reports an error
};

// Global because StandIn has the fixed signature of a plug-in entry point, with no argument for
// the test's choice.
Behaviour gBehaviour;
// The selectors StandIn received, in call order. SetUp empties it; a test that runs the filter
// twice on one host has to clear it in between.
std::vector<int16> gSelectors;

// Takes its bounds from the 16-bit outRect, so it has to run before that rectangle is emptied. It
// assumes 8-bit samples and three interleaved planes, which matches the request for planes 0 to 2
// made in start.
void InvertOutput(FilterRecord* r) {
  uint8* row = static_cast<uint8*>(r->outData);
  const int32 width = r->outRect.right - r->outRect.left;
  for (int32 v = r->outRect.top; v < r->outRect.bottom; ++v, row += r->outRowBytes)
    for (int32 i = 0; i < width * 3; ++i) row[i] = uint8(255 - row[i]);
}

void Empty(Rect* r) { *r = Rect{0, 0, 0, 0}; }

void PI_CDECL StandIn(int16 selector, void* block, intptr_t*, int16* result) {
  FilterRecord* r = static_cast<FilterRecord*>(block);
  gSelectors.push_back(selector);
  *result = noErr;
  switch (selector) {
    case filterSelectorParameters:
      // The handle stays in the record after the run, which is what lets a later run on the same
      // host skip this selector.
      r->parameters = r->handleProcs->newProc(4);
      break;
    case filterSelectorStart:
      r->outRect = r->filterRect;
      r->outLoPlane = 0;
      r->outHiPlane = 2;
      if (gBehaviour == Behaviour::invertInStart) {
        *result = r->advanceState();
        InvertOutput(r);
        // With nothing left to ask for, the host goes from start straight to finish, without a
        // continue.
        Empty(&r->outRect);
      } else if (gBehaviour == Behaviour::neverEmpties) {
        // Only the mask rectangle stays set, so the run is kept open by the mask alone.
        Empty(&r->outRect);
        r->maskRect = r->filterRect;
      }
      break;
    case filterSelectorContinue:
      // Nothing is emptied here, so the host itself has to end the run; it reports this as
      // neverFinished.
      if (gBehaviour == Behaviour::neverEmpties) break;
      InvertOutput(r);
      Empty(&r->outRect);
      // The error comes after the inversion, so there is changed output that must not reach the
      // image.
      if (gBehaviour == Behaviour::failsInContinue) *result = filterBadParameters;
      break;
    default:
      break;
  }
}

class FilterRunTest : public ::testing::Test {
 protected:
  // Also called by the tests with case tables, to give each case a new host, an unchanged image
  // and an empty selector list.
  void SetUp() override {
    ResetHandleSuite();
    gSelectors.clear();
    FilterHostOptions options;
    options.bigDocument = false;   // the stand-in works in 16-bit fields
    host.reset(new FilterHost(options));
    ASSERT_TRUE(host->image().Create(5, 3, 8, false));
    host->image().FillSynthetic();
    ASSERT_TRUE(host->image().SetFilterRect(VRect{1, 1, 3, 4}));
    std::string error;
    ASSERT_TRUE(host->BeginRun(&error)) << error;
    // Copied before the filter runs, as the reference for both the inverted and the untouched
    // pixels.
    original = host->image().pixels();
  }
  void TearDown() override {
    host.reset();
    ResetHandleSuite();
  }

  bool InvertedInsideFilterArea() const {
    const HostImage& img = host->image();
    for (int32 v = 0; v < 3; ++v)
      for (int32 h = 0; h < 5; ++h) {
        const bool inside = v >= 1 && v < 3 && h >= 1 && h < 4;
        // Byte offset of the pixel's first sample, the one compared. Pixel (1, 2) is at rowBytes +
        // 6.
        const size_t at = size_t(v) * img.rowBytes() + size_t(h) * 3;
        const uint8 expected = inside ? uint8(255 - original[at]) : original[at];
        if (img.pixels()[at] != expected) return false;
      }
    return true;
  }

  std::unique_ptr<FilterHost> host;
  std::vector<uint8> original;
};

TEST_F(FilterRunTest, RunsTheProtocolAndWritesTheResultBack) {
  struct Case {
    Behaviour behaviour;
    std::vector<int16> selectors;
  } cases[] = {
      {Behaviour::invertInStart, {1, 2, 3, 5}},
      {Behaviour::invertInContinue, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    // Without a new host the second case would invert an inverted image, and the kept parameters
    // handle would drop selector 1 from the list.
    SetUp();
    gBehaviour = c.behaviour;
    FilterRunOutcome o = host->RunFilter(StandIn);
    EXPECT_EQ(o.result, noErr);
    EXPECT_EQ(o.failedSelector, -1);
    EXPECT_EQ(gSelectors, c.selectors);
    EXPECT_TRUE(InvertedInsideFilterArea());
  }
}

TEST_F(FilterRunTest, AKeptParametersHandleSkipsTheParametersSelector) {
  gBehaviour = Behaviour::invertInStart;
  ASSERT_EQ(host->RunFilter(StandIn).result, noErr);
  gSelectors.clear();
  std::string error;
  // Starts another run on the same host, so the parameters handle of the first run is still in the
  // record.
  ASSERT_TRUE(host->BeginRun(&error));
  ASSERT_EQ(host->RunFilter(StandIn).result, noErr);
  EXPECT_EQ(gSelectors, (std::vector<int16>{2, 3, 5}));
}

TEST_F(FilterRunTest, AFailedRunLeavesTheImageAsItWas) {
  struct Case {
    Behaviour behaviour;
    int16 result;
    int16 failedSelector;
    bool neverFinished;
  } cases[] = {
      {Behaviour::failsInContinue, filterBadParameters, filterSelectorContinue, false},
      {Behaviour::neverEmpties, paramErr, filterSelectorContinue, true},
  };
  for (const Case& c : cases) {
    SetUp();
    gBehaviour = c.behaviour;
    FilterRunOutcome o = host->RunFilter(StandIn);
    EXPECT_EQ(o.result, c.result);
    EXPECT_EQ(o.failedSelector, c.failedSelector);
    EXPECT_EQ(o.neverFinished, c.neverFinished);
    // Compares the whole pixel buffer, so a change outside the filter area would show as well.
    EXPECT_EQ(host->image().pixels(), original);
    EXPECT_EQ(gSelectors.back(), filterSelectorContinue) << "no finish after a failure";
  }
}

}  // namespace
