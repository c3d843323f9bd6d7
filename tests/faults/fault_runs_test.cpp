// Every host callback that can fail, made to fail at each of its calls in
// turn over a whole filter run of each plug-in: the run ends with the code
// the frame gives that failure, the host's image is either the fully
// processed one of a clean run or exactly the input, and nothing the
// plug-in was handed is left behind (locked handles, preview buffers,
// suites, descriptors, memory blocks) beyond what the host itself kept by
// refusing to take it back.
#include <gtest/gtest.h>

#include <sstream>

#include "built_paths.h"
#include "plugin_run.h"

namespace {

struct PluginCase {
  const char* name;
  const char* path;
  int32 depth;
};

const PluginCase kPlugins[] = {
    {"Tovric", HOST_PLUGIN_TOVRIC, 8},
    {"Pellimar", HOST_PLUGIN_PELLIMAR, 16},
};

void PrintTo(const PluginCase& p, std::ostream* os) { *os << p.name; }

// What the frame makes of one failed call.
struct Expected {
  int16 result = noErr;
  int16 selector = -1;        // the selector that reports it
  int leftDescriptors = 0;    // what the host kept by refusing to take it back
  int leftSuites = 0;
  int leftBlocks = 0;
};

Expected ExpectedFor(HostCallback callback, const CallbackCall& call) {
  Expected e;
  switch (callback) {
    case HostCallback::newProc:
    case HostCallback::handleLock:
      e.result = memFullErr;
      e.selector = call.selector;
      break;
    case HostCallback::advanceState:
      // A failed preview request leaves the dialog without a preview; the
      // whole-image request's failure is the run's.
      if (call.outputRequest) {
        e.result = kInjectedCode;
        e.selector = filterSelectorStart;
      }
      break;
    case HostCallback::abortProc:
      e.result = userCanceledErr;
      e.selector = filterSelectorStart;
      break;
    case HostCallback::AllocateBlock:
      e.result = memFullErr;
      e.selector = call.selector;
      break;
    case HostCallback::ReleaseSuite: e.leftSuites = 1; break;
    case HostCallback::Free: e.leftDescriptors = 1; break;
    case HostCallback::FreeBlock: e.leftBlocks = 1; break;
    default:
      // Buffers refused (no preview), suites and registry calls refused
      // (the settings stay as they were; recording is not the host's
      // concern): the run goes on.
      break;
  }
  return e;
}

class FaultRuns : public ::testing::TestWithParam<PluginCase> {
 protected:
  void SetUp() override {
    UseFreshSettingsFolder(std::string("lumavel-fault-runs-") + GetParam().name);
    ASSERT_TRUE(plugin_.Load(PluginPath(GetParam().path), PluginModule::Mode::executable))
        << plugin_.errorMessage();
  }
  void TearDown() override {
    plugin_.Unload();
    SetHostSettingsDir(nullptr);
  }

  RunResult Run(HostCallback callback, int call) {
    return RunPlugin(plugin_.entry(), GetParam().depth, FaultyHost::Fault{callback, call});
  }

  PluginModule plugin_;
};

TEST_P(FaultRuns, EveryFailingCallEndsTheRunAsTheFrameDefines) {
  // The first run records the settings, so that the next runs read them
  // back; the second is the clean reference and counts the calls.
  const RunResult first = Run(HostCallback::newProc, 0);
  ASSERT_EQ(first.outcome.result, noErr) << "selector " << first.outcome.failedSelector;
  const RunResult clean = Run(HostCallback::newProc, 0);
  ASSERT_EQ(clean.outcome.result, noErr);
  ASSERT_NE(clean.image, clean.before) << "the clean run processes the image";
  EXPECT_EQ(clean.image, first.image) << "the recorded settings give the same image";
  for (HostCallback c : {HostCallback::newProc, HostCallback::handleLock,
                         HostCallback::bufferAllocate, HostCallback::advanceState,
                         HostCallback::abortProc, HostCallback::AcquireSuite, HostCallback::Get,
                         HostCallback::GetUnitFloat, HostCallback::Register})
    EXPECT_FALSE(clean.calls[size_t(c)].empty()) << CallbackName(c) << " is never called";

  std::ostringstream summary;
  int runs = 0;
  for (HostCallback callback : AllCallbacks()) {
    const std::vector<CallbackCall>& calls = clean.calls[size_t(callback)];
    summary << CallbackName(callback) << ":";
    for (size_t k = 1; k <= calls.size(); ++k) {
      SCOPED_TRACE(testing::Message() << CallbackName(callback) << " call " << k << " (selector "
                                      << calls[k - 1].selector << ")");
      const Expected e = ExpectedFor(callback, calls[k - 1]);
      const RunResult r = Run(callback, int(k));
      ++runs;
      summary << " " << r.outcome.result;
      EXPECT_EQ(r.outcome.result, e.result);
      if (e.result != noErr) {
        EXPECT_EQ(r.outcome.failedSelector, e.selector);
      }
      // The host writes the output back only after a start that succeeds;
      // a later failure (finish) leaves it processed.
      const bool processed =
          r.outcome.result == noErr || r.outcome.failedSelector == filterSelectorFinish;
      EXPECT_TRUE(r.image == (processed ? clean.image : r.before))
          << (processed ? "not the processed image" : "not the input image");
      if (r.outcome.result == noErr && r.hasSettings) {
        EXPECT_EQ(r.settings.luminosity, clean.settings.luminosity);
        EXPECT_EQ(r.settings.radius, clean.settings.radius);
      }
      EXPECT_EQ(r.handles.locked, 0) << "a handle left locked";
      EXPECT_EQ(r.handles.outstanding, r.handlesHeld) << "a handle the host does not hold";
      EXPECT_EQ(r.buffers.outstanding, 0) << "a preview buffer left with the host";
      EXPECT_EQ(r.buffers.locked, 0);
      EXPECT_EQ(r.suitesAfter.liveDescriptors - r.suitesBefore.liveDescriptors, e.leftDescriptors);
      EXPECT_EQ(r.suitesAfter.acquiredSuites - r.suitesBefore.acquiredSuites, e.leftSuites);
      EXPECT_EQ(r.suitesAfter.outstandingBlocks - r.suitesBefore.outstandingBlocks, e.leftBlocks);
    }
    summary << "\n";
  }
  std::printf("%s: %d fault runs, results by call:\n%s", GetParam().name, runs,
              summary.str().c_str());
}

INSTANTIATE_TEST_SUITE_P(Plugins, FaultRuns, ::testing::ValuesIn(kPlugins),
                         [](const ::testing::TestParamInfo<PluginCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
