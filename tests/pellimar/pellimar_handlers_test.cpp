// Pellimar's parameters, prepare and start selectors through the entry
// point of the frame, against the fake host. The host has no basic suite,
// so the start selector's registry read finds nothing and changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "deliverable.h"
#include "fake_host.h"
#include "frame.h"
#include "pellimar_handlers.h"
#include "pellimar_image_pass.h"

namespace {

// The settings dialog: runs dialogAction and answers its end code.
int dialogCalls = 0;
std::function<int32()> dialogAction;

}  // namespace

const DeliverableBindings gDeliverable = {
    PellimarDoParameters, PellimarDoPrepare, PellimarDoStart, PellimarProcessImage,
    "d9543b0c-3c91-11d4-97bc-00b0d0204908", "PELLIMARDIALOG", nullptr,
};

int32 RunMainDialog() {
  ++dialogCalls;
  return dialogAction ? dialogAction() : 2;
}

void DoAbout(AboutRecord*) {}

namespace {

// Settings no default holds, so that a reset or a restore shows.
ParameterRecord Customised() {
  ParameterRecord p;
  std::memset(&p, 0x5A, sizeof p);
  p.luminosity = -0.4f;
  p.saturation = 1.5f;
  p.strength = 0.8f;
  p.radius = 0.3f;
  p.adaptation = 0.25f;
  p.contrast = 0.2f;
  p.highlights = -0.1f;
  p.shadows = 0.6f;
  p.midtones = 0.05f;
  p.gamma = 1.7f;
  p.ignS = 1;
  return p;
}

class PellimarHandlersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.record.sSPBasic = nullptr;
    dialogCalls = 0;
    dialogAction = nullptr;
  }

  // Both handles as a host keeps them from an earlier run.
  void GiveHandles(const ParameterRecord& settings) {
    host.record.parameters = host.AddHandle(int32(sizeof(ParameterRecord)));
    std::memcpy(host.HandleBytes(host.record.parameters), &settings, sizeof settings);
    host.dataSlot = reinterpret_cast<intptr_t>(host.AddHandle(int32(sizeof(PreviewState))));
  }
  ParameterRecord& Settings() { return *host.Contents<ParameterRecord>(host.record.parameters); }
  PreviewState& Preview() {
    return *host.Contents<PreviewState>(reinterpret_cast<Handle>(host.dataSlot));
  }
  static void ExpectSameBytes(const ParameterRecord& a, const ParameterRecord& b) {
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
  }
  static void ExpectPellimarDefaults(const ParameterRecord& p) {
    EXPECT_EQ(p.luminosity, 0.0f);
    EXPECT_EQ(p.saturation, 1.0f);
    EXPECT_EQ(p.adaptation, 1.0f);
    EXPECT_EQ(p.contrast, 0.0f);
    EXPECT_EQ(p.highlights, 0.0f);
    EXPECT_EQ(p.shadows, 0.0f);
    EXPECT_EQ(p.midtones, 0.0f);
    EXPECT_EQ(p.gamma, 1.0f);
    EXPECT_EQ(p.ignS, 0);
  }

  FakeHost host;
};

TEST_F(PellimarHandlersTest, ParametersCreatesBothHandlesWithPellimarDefaults) {
  ASSERT_EQ(host.Call(filterSelectorParameters), noErr);
  EXPECT_EQ(host.newSizes, (std::vector<int32>{44, int32(sizeof(PreviewState))}));
  ExpectPellimarDefaults(Settings());
  // A new handle's strength and radius are set rather than left as the
  // host's fill.
  EXPECT_EQ(Settings().strength, 0.0f);
  EXPECT_EQ(Settings().radius, 0.0f);
  // The trailing bytes are never written.
  EXPECT_EQ(Settings().unused[0], host.newHandleFill);
  EXPECT_EQ(Preview().previewScale, 1.0f);
  EXPECT_EQ(Preview().previewBuffer, nullptr);
}

TEST_F(PellimarHandlersTest, ParametersResetsAnExistingHandleButKeepsStrengthAndRadius) {
  GiveHandles(Customised());
  std::memset(&Preview(), 0x11, sizeof(PreviewState));
  ASSERT_EQ(host.Call(filterSelectorParameters), noErr);
  EXPECT_TRUE(host.newSizes.empty());
  ExpectPellimarDefaults(Settings());
  EXPECT_EQ(Settings().strength, 0.8f);
  EXPECT_EQ(Settings().radius, 0.3f);
  EXPECT_EQ(Preview().previewScale, 1.0f);
  EXPECT_EQ(Preview().previewWidth, 0);
}

TEST_F(PellimarHandlersTest, RefusedHandleSkipsTheDefaultsAndPrepareStillSetsTheAllowance) {
  host.refuseNew = [](int32 size) { return size == 44; };
  host.SetImageSize(1000, 500);
  host.record.maxSpace = 10000000;
  EXPECT_EQ(host.Call(filterSelectorPrepare), memFullErr);
  EXPECT_EQ(host.record.parameters, nullptr);
  ASSERT_NE(host.dataSlot, 0);   // the data handle is created all the same
  EXPECT_EQ(host.LockCount(reinterpret_cast<Handle>(host.dataSlot)), 0);
  EXPECT_EQ(host.record.bufferSpace, 0);
  EXPECT_EQ(host.record.maxSpace, 393216);

  // The next parameters selector creates only the missing handle.
  host.refuseNew = nullptr;
  host.newSizes.clear();
  ASSERT_EQ(host.Call(filterSelectorParameters), noErr);
  EXPECT_EQ(host.newSizes, (std::vector<int32>{44}));
  ExpectPellimarDefaults(Settings());
}

TEST_F(PellimarHandlersTest, PrepareWithBothHandlesChangesNoSetting) {
  const ParameterRecord before = Customised();
  GiveHandles(before);
  std::memset(&Preview(), 0x11, sizeof(PreviewState));
  PreviewState previewBefore;
  std::memcpy(&previewBefore, &Preview(), sizeof previewBefore);

  ASSERT_EQ(host.Call(filterSelectorPrepare), noErr);
  ExpectSameBytes(Settings(), before);
  EXPECT_EQ(std::memcmp(&Preview(), &previewBefore, sizeof previewBefore), 0);
  EXPECT_EQ(host.LockCount(host.record.parameters), 1);
  EXPECT_EQ(host.record.bufferSpace, 0);
}

TEST_F(PellimarHandlersTest, PrepareWithoutTheDataHandleResetsTheSettings) {
  GiveHandles(Customised());
  host.dataSlot = 0;
  ASSERT_EQ(host.Call(filterSelectorPrepare), noErr);
  EXPECT_NE(host.dataSlot, 0);
  ExpectPellimarDefaults(Settings());
  EXPECT_EQ(Settings().strength, 0.8f);   // an existing handle keeps both
  EXPECT_EQ(Settings().radius, 0.3f);
}

TEST_F(PellimarHandlersTest, PrepareCapsTheEstimateAt256By256) {
  struct Case {
    int32 width, height;
    int16 planes;
    bool mask;
    int32 offered, expected;
  };
  const Case cases[] = {
      {1000, 500, 3, false, 10000000, 2 * 3 * 256 * 256},   // 393216
      {1000, 500, 3, true, 10000000, 2 * 4 * 256 * 256},    // 524288
      {100, 50, 3, false, 10000000, 2 * 3 * 100 * 50},      // under the caps
      {300, 40, 3, false, 10000000, 2 * 3 * 256 * 40},      // one side capped
      {1000, 500, 3, false, 100000, 100000},                // the host offers less
      {1000, 500, 32767, true, 2147483647, 2147483647},     // past 32 bits: no estimate
  };
  for (const Case& c : cases) {
    GiveHandles(Customised());
    host.SetImageSize(c.width, c.height);
    host.record.planes = c.planes;
    static uint8 mask;
    host.record.maskData = c.mask ? &mask : nullptr;
    host.record.maxSpace = c.offered;
    host.record.bufferSpace = 12345;
    EXPECT_EQ(host.Call(filterSelectorPrepare), noErr);
    EXPECT_EQ(host.record.maxSpace, c.expected) << c.width << " x " << c.height << " x " << c.planes;
    EXPECT_EQ(host.record.bufferSpace, 0);
  }
}

TEST_F(PellimarHandlersTest, CancelRestoresEverySettingButGamma) {
  const ParameterRecord before = Customised();
  GiveHandles(before);
  dialogAction = [] {
    gParameters->gamma = 2.0f;
    gParameters->luminosity = 1.0f;
    gParameters->saturation = 0.0f;
    gParameters->strength = 0.1f;
    gParameters->radius = 0.9f;
    gParameters->adaptation = 0.6f;
    gParameters->contrast = -0.5f;
    gParameters->highlights = 0.5f;
    gParameters->shadows = -0.2f;
    gParameters->midtones = 0.3f;
    gParameters->ignS = 0;
    return 2;
  };
  EXPECT_EQ(host.Call(filterSelectorStart), userCanceledErr);
  EXPECT_EQ(dialogCalls, 1);
  EXPECT_TRUE(host.requests.empty());   // no filtering
  ParameterRecord expected = before;
  expected.gamma = 2.0f;
  ExpectSameBytes(Settings(), expected);

  // The next start on the same handle opens with the gamma the user left.
  float gammaSeen = 0.0f;
  dialogAction = [&gammaSeen] {
    gammaSeen = gParameters->gamma;
    return -1;   // a dialog that fails to open counts as a cancel
  };
  EXPECT_EQ(host.Call(filterSelectorStart), userCanceledErr);
  EXPECT_EQ(gammaSeen, 2.0f);
}

TEST_F(PellimarHandlersTest, OkFiltersTheImageWithTheDialogsSettings) {
  GiveHandles(Customised());
  host.SetImageSize(2, 1);
  std::vector<uint8> image = {255, 64, 0, 255, 255, 255};
  host.record.outData = image.data();
  host.record.outRowBytes = 6;
  dialogAction = [] {
    gParameters->luminosity = -1.0f;
    gParameters->saturation = 1.0f;
    gParameters->contrast = gParameters->highlights = gParameters->shadows = 0.0f;
    gParameters->midtones = 0.0f;
    gParameters->gamma = 2.0f;
    return 1;
  };
  ASSERT_EQ(host.Call(filterSelectorStart), noErr);
  ASSERT_EQ(host.requests.size(), 1u);
  // Gamma 2 takes 64 to 128; with f = 1 white becomes 127.5 -> 128 and
  // 128 becomes 85.
  EXPECT_EQ(image, (std::vector<uint8>{128, 85, 0, 128, 128, 128}));
  EXPECT_EQ(Settings().gamma, 2.0f);
  EXPECT_EQ(Settings().luminosity, -1.0f);
}

// A preview state never initialised (its lock failed when it was made)
// names a buffer the host never gave out: the dialog is not handed it.
TEST_F(PellimarHandlersTest, TheDialogOpensWithNoPreviewBufferHeld) {
  GiveHandles(Customised());
  ASSERT_NE(Preview().previewBufferID, nullptr);   // the host's fill
  BufferID seen = reinterpret_cast<BufferID>(1);
  dialogAction = [&seen] {
    seen = gPreviewState->previewBufferID;
    return gPreviewState->previewBuffer == nullptr ? 2 : 1;
  };
  EXPECT_EQ(host.Call(filterSelectorStart), userCanceledErr);
  EXPECT_EQ(seen, nullptr);
}

TEST_F(PellimarHandlersTest, StartWithoutHandlesShowsNoDialog) {
  EXPECT_EQ(host.Call(filterSelectorStart), filterBadParameters);
  EXPECT_EQ(dialogCalls, 0);
}

}  // namespace
