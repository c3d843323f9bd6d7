// Both plug-ins driven through the host, with and without 32-bit
// coordinates: the result of every selector, the handles they leave with
// the host, and the emptied requests of the continue selector.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "buffer_suite.h"
#include "built_paths.h"
#include "filter_host.h"
#include "handle_suite.h"
#include "host_test_paths.h"
#include "plugin_module.h"
#include "progress_abort.h"

namespace {

// One run of the suite: a plug-in and whether the host offers it 32-bit coordinates. The name
// becomes part of the test's name.
struct Setup {
  const char* name;
  const char* path;
  bool bigDocument;
};

const Setup kSetups[] = {
    {"Tovric32", HOST_PLUGIN_TOVRIC, true},
    {"Tovric16", HOST_PLUGIN_TOVRIC, false},
    {"Pellimar32", HOST_PLUGIN_PELLIMAR, true},
    {"Pellimar16", HOST_PLUGIN_PELLIMAR, false},
};

void PrintTo(const Setup& s, std::ostream* os) { *os << s.name; }

class PluginSelectors : public ::testing::TestWithParam<Setup> {
 protected:
  void SetUp() override {
    // The handle, buffer and progress records are shared by the whole process, so each test starts
    // by clearing what an earlier one left. Otherwise the counts checked below would be off.
    ResetHandleSuite();
    ResetBufferSuite();
    ResetProgressAbort();
    SetProgressOutput(nullptr);
    ASSERT_TRUE(plugin.Load(WindowsPath(GetParam().path), PluginModule::Mode::executable))
        << plugin.errorMessage();
    FilterHostOptions options;
    options.bigDocument = GetParam().bigDocument;
    // A fixed answer stands in for the user; it is why the start selector returns userCanceledErr
    // in these tests.
    options.dialogAnswer = DialogAnswer::cancel;
    host.reset(new FilterHost(options));
  }
  void TearDown() override {
    // The host goes first, while the suites still know its handles and buffers. The plugin member
    // lives on until the fixture is destroyed, so the module outlasts the host that called into
    // it.
    host.reset();
    ResetHandleSuite();
    ResetBufferSuite();
  }

  // The image, and the selection if one is wanted, must be in place before BeginRun. The mask
  // selects the first 600 of its 1200 bytes, half the image.
  void Begin(bool withSelection) {
    ASSERT_TRUE(host->image().Create(40, 30, 8, false));
    host->image().FillSynthetic();
    if (withSelection) {
      std::vector<uint8> mask(40 * 30, 0);
      for (size_t i = 0; i < mask.size() / 2; ++i) mask[i] = 255;
      ASSERT_TRUE(host->image().SetSelection(mask, false));
    }
    std::string error;
    ASSERT_TRUE(host->BeginRun(&error)) << error;
  }

  int16 Call(int16 selector) { return host->CallSelector(plugin.entry(), selector); }

  // Writes a rectangle into both field sets, as a preview request leaves it.
  void SetRequest(Rect* small, VRect* big, const VRect& r) {
    *small = Rect{int16(r.top), int16(r.left), int16(r.bottom), int16(r.right)};
    // big is null when the host has no 32-bit record, and then only the 16-bit rectangle is
    // written.
    if (big) *big = r;
  }

  PluginModule plugin;
  std::unique_ptr<FilterHost> host;
};

TEST_P(PluginSelectors, AnswersEverySelector) {
  Begin(false);
  // The calls share one host and run in this order, so later selectors meet the handles that
  // earlier ones made. Continue and finish are called even though start was cancelled, and the
  // last two numbers name no selector.
  const struct {
    int16 selector;
    int16 result;
  } steps[] = {
      {filterSelectorParameters, noErr},
      {filterSelectorPrepare, noErr},
      {filterSelectorStart, userCanceledErr},   // the host cancels the dialog
      {filterSelectorContinue, noErr},
      {filterSelectorFinish, noErr},
      {6, filterBadParameters},
      {-1, filterBadParameters},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.selector);
    EXPECT_EQ(Call(s.selector), s.result);
    // Checked after each call, refused ones included, so that a lock or buffer left behind is
    // pinned to its selector.
    EXPECT_EQ(HostHandleCounts().locked, 0) << "every selector unlocks what it locked";
    EXPECT_EQ(HostBufferCounts().outstanding, 0);
    if (host->bigDocument()) {
      EXPECT_EQ(host->bigDocument()->PluginUsing32BitCoordinates, 1);
    }
  }
  // The parameters handle and the data slot's handle stay with the host.
  EXPECT_TRUE(HostIsHandle(host->record().parameters));
  // Pins the size of the plug-in's parameter block; a change to its layout has to change this
  // number too.
  EXPECT_EQ(HostGetHandleSize(host->record().parameters), 44);
  EXPECT_TRUE(HostIsHandle(reinterpret_cast<Handle>(host->dataSlot())));
  // Exactly the two handles named above; a third would be a leak.
  EXPECT_EQ(HostHandleCounts().outstanding, 2);
}

TEST_P(PluginSelectors, ContinueEmptiesEveryRequest) {
  // With a selection there is a mask, so the mask rectangle is a request the host could really
  // serve.
  Begin(true);
  ASSERT_EQ(Call(filterSelectorParameters), noErr);
  ASSERT_EQ(Call(filterSelectorPrepare), noErr);
  FilterRecord& r = host->record();
  BigDocumentStruct* big = host->bigDocument();
  // Not empty, so that the zeros found after the call must come from the plug-in and not from the
  // starting state.
  const VRect preview{0, 0, 15, 20};
  SetRequest(&r.inRect, big ? &big->inRect32 : nullptr, preview);
  SetRequest(&r.outRect, big ? &big->outRect32 : nullptr, preview);
  SetRequest(&r.maskRect, big ? &big->maskRect32 : nullptr, preview);
  ASSERT_EQ(Call(filterSelectorContinue), noErr);
  auto empty = [](const VRect& v) { return v.top == 0 && v.left == 0 && v.bottom == 0 && v.right == 0; };
  EXPECT_TRUE(empty(host->exchange().inRect()));
  EXPECT_TRUE(empty(host->exchange().outRect()));
  // Left set, the mask rectangle would have the host deliver the mask and
  // call continue again without end.
  EXPECT_TRUE(empty(host->exchange().maskRect()));
}

TEST_P(PluginSelectors, RefusedHandleIsReportedAndMendedByTheNextCall) {
  Begin(false);
  // Only one handle request is refused. The failed call still leaves one handle outstanding, and
  // the next call must keep it and add the missing one to reach two, not allocate both afresh.
  RefuseHandles(1);
  EXPECT_EQ(Call(filterSelectorParameters), memFullErr);
  EXPECT_EQ(HostHandleCounts().locked, 0);
  EXPECT_EQ(HostHandleCounts().outstanding, 1);
  EXPECT_EQ(Call(filterSelectorParameters), noErr);
  EXPECT_EQ(HostHandleCounts().outstanding, 2);
}

// Accepting the dialog runs the whole-image pass on the host's output
// buffer; the host writes the result back and the run ends with finish.
TEST(PluginRun, AcceptedDialogFiltersTheImageInPlace) {
  for (bool bigDocument : {true, false}) {
    SCOPED_TRACE(bigDocument);
    // Clears the handles of the pass before, since the plug-in leaves some with the host at the
    // end of a run.
    ResetHandleSuite();
    ResetProgressAbort();
    SetProgressOutput(nullptr);
    PluginModule plugin;
    ASSERT_TRUE(plugin.Load(WindowsPath(HOST_PLUGIN_TOVRIC), PluginModule::Mode::executable));
    FilterHostOptions options;
    options.bigDocument = bigDocument;
    options.dialogAnswer = DialogAnswer::ok;
    FilterHost host(options);
    ASSERT_TRUE(host.image().Create(48, 32, 16, false));
    host.image().FillSynthetic();
    // 24 rows by 32 columns, well inside the image, so there are pixels on every side to prove
    // untouched.
    ASSERT_TRUE(host.image().SetFilterRect(VRect{4, 8, 28, 40}));
    // A copy, because the run writes its result into the same image.
    const std::vector<uint8> before = host.image().pixels();
    std::string error;
    ASSERT_TRUE(host.BeginRun(&error)) << error;
    FilterRunOutcome outcome = host.RunFilter(plugin.entry());
    EXPECT_EQ(outcome.result, noErr) << "failed in selector " << outcome.failedSelector;
    const std::vector<ProgressCall>& progress = ProgressLog();
    // Fatal, since size() - 2 would wrap round on a shorter log. The last two reports must have
    // the done counts 1 and then 5.
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress[progress.size() - 2].done, 1);
    EXPECT_EQ(progress.back().done, 5);
    // Changed inside the filter area, untouched outside it.
    const HostImage& img = host.image();
    bool changedInside = false, changedOutside = false;
    for (int32 v = 0; v < img.height(); ++v)
      for (int32 h = 0; h < img.width(); ++h) {
        const size_t at = size_t(v) * img.rowBytes() + size_t(h) * img.pixelBytes();
        // Compares all bytes of the pixel, so a change in a single channel counts.
        const bool same = std::equal(before.begin() + at, before.begin() + at + img.pixelBytes(),
                                     img.pixels().begin() + at);
        // The bottom and right edges are exclusive, as in the filter rectangle: rows 4 to 27 and
        // columns 8 to 39. The line below picks the flag for the pixel's side and sets it on any
        // difference.
        const bool inside = v >= 4 && v < 28 && h >= 8 && h < 40;
        (inside ? changedInside : changedOutside) |= !same;
      }
    EXPECT_TRUE(changedInside);
    EXPECT_FALSE(changedOutside);
    EXPECT_EQ(HostHandleCounts().locked, 0);
    EXPECT_EQ(HostBufferCounts().outstanding, 0) << "the dialog released its preview buffer";
  }
  // The last pass's host is already destroyed here, so the handles left over can be cleared for
  // the tests that follow.
  ResetHandleSuite();
}

INSTANTIATE_TEST_SUITE_P(Plugins, PluginSelectors, ::testing::ValuesIn(kSetups),
                         [](const ::testing::TestParamInfo<Setup>& info) { return std::string(info.param.name); });

}  // namespace
