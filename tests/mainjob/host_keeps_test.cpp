// What the host keeps when a run does not end with OK: after Cancel, and
// after the host's abort test stopped the plug-in once it had filtered its
// output buffer, the start selector reports userCanceledErr and the host's
// image is the input, bit for bit. The real DLLs on the bundled sample.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "filter_host.h"
#include "host_suites.h"
#include "image_file.h"
#include "progress_abort.h"
#include "run_dialog.h"
#include "run_sliders.h"

namespace {

struct Case {
  const char* name;
  const char* plugin;
  int depth;
  DialogAction action;
  bool abort;
};

const Case kCases[] = {
    {"TovricCancel8", MAINJOB_TOVRIC, 8, DialogAction::cancel, false},
    {"TovricAbort32", MAINJOB_TOVRIC, 32, DialogAction::accept, true},
    {"PellimarCancel16", MAINJOB_PELLIMAR, 16, DialogAction::cancel, false},
    {"PellimarAbort8", MAINJOB_PELLIMAR, 8, DialogAction::accept, true},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class HostKeeps : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    char dir[MAX_PATH] = {0};
    GetTempPathA(sizeof dir, dir);
    SetHostSettingsDir((std::string(dir) + "mainjob-host-keeps-" + std::to_string(GetCurrentProcessId())).c_str());
    ResetProgressAbort();
    SetProgressOutput(nullptr);
  }
  void TearDown() override { ResetProgressAbort(); }
};

TEST_P(HostKeeps, TheImageStaysAsItWas) {
  const Case& c = GetParam();
  LvimImage input;
  std::string error;
  ASSERT_TRUE(ReadLvimFile(std::string(MAINJOB_SAMPLE) + "-" + std::to_string(c.depth) + ".lvim", &input, &error))
      << error;
  PluginModule plugin;
  ASSERT_TRUE(plugin.Load(c.plugin, PluginModule::Mode::executable)) << plugin.errorMessage();

  FilterHost host;
  ASSERT_TRUE(host.image().Create(input.width, input.height, input.depth, false));
  std::memcpy(host.image().pixels().data(), input.pixels.data(), input.pixels.size());
  ASSERT_TRUE(host.BeginRun(&error)) << error;
  if (c.abort) SetAbortPolicy(AbortPolicy::always);

  DialogHand hand(FindPluginDialog(plugin.pipl().name), c.action, {}, nullptr);
  hand.Start();
  const FilterRunOutcome outcome = host.RunFilter(plugin.entry());
  const DialogReport dialog = hand.Finish();

  EXPECT_TRUE(dialog.seen) << "the dialog never showed, so the host answered nothing";
  EXPECT_EQ(outcome.result, userCanceledErr);
  EXPECT_EQ(outcome.failedSelector, filterSelectorStart);
  if (c.abort) {
    EXPECT_GE(AbortCalls(), 1) << "the plug-in never asked the abort test";
  }
  EXPECT_TRUE(host.image().pixels() == input.pixels) << "the host's image changed";
}

INSTANTIATE_TEST_SUITE_P(Runs, HostKeeps, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
