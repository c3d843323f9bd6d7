#include "tovric_session.h"

#include <windows.h>

#include "buffer_suite.h"
#include "display_pixels.h"
#include "host_suites.h"
#include "host_window.h"
#include "unmanaged_windows.h"

namespace {

OSErr PI_CDECL WatchedAdvanceState() {
  AdvanceWatch& w = Advances();
  ++w.calls;
  if (w.failAt != 0 && w.calls == w.failAt) return w.failure;
  return HostAdvanceStateProc()();
}

// Closing dialogs quickly under a bare Xvfb (see unmanaged_windows.h).
const bool kUnmanagedWindows = LeaveWindowsUnmanaged();

// Settings recorded by another run must not leak into these: the host's
// registry lives in a folder of the test's own, emptied before each test.
std::string TestSettingsDir() {
  char dir[MAX_PATH] = {0};
  GetTempPathA(sizeof dir, dir);
  return std::string(dir) + "lumavel-dialog-tests-" + std::to_string(GetCurrentProcessId());
}

}  // namespace

PluginModule& Tovric() {
  static PluginModule module;
  if (module.module() == nullptr) {
    const bool loaded = module.Load(TOVRIC_PLUGIN, PluginModule::Mode::executable);
    EXPECT_TRUE(loaded) << module.errorMessage();
  }
  return module;
}

AdvanceWatch& Advances() {
  static AdvanceWatch watch;
  return watch;
}

void TovricSession::SetUp() {
  ASSERT_NE(Tovric().entry(), nullptr);
  SetHostSettingsDir(TestSettingsDir().c_str());
  ResetHostRegistry();
  ResetDisplayPixels();
  Advances() = AdvanceWatch();
  // The hidden owner gets the size of the screen, so dialogs centred over
  // it lie fully on screen for the captures.
  SetWindowPos(reinterpret_cast<HWND>(HostOwnerWindow()), nullptr, 0, 0,
               GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void TovricSession::TearDown() { host_.reset(); }

void TovricSession::NewHost(int32 width, int32 height, int32 depth, bool transparency) {
  host_.reset();
  ResetBufferSuite();
  host_ = std::make_unique<FilterHost>();
  ASSERT_TRUE(host_->image().Create(width, height, depth, transparency));
  host_->image().FillSynthetic();
  std::string error;
  ASSERT_TRUE(host_->BeginRun(&error)) << error;
  host_->record().advanceState = WatchedAdvanceState;
  ASSERT_EQ(host_->CallSelector(Tovric().entry(), filterSelectorParameters), noErr);
  ASSERT_EQ(host_->CallSelector(Tovric().entry(), filterSelectorPrepare), noErr);
}

ParameterRecord& TovricSession::Settings() {
  return **reinterpret_cast<ParameterRecord**>(host_->record().parameters);
}

int16 TovricSession::Start(const std::function<void(DialogDriver&)>& script) {
  return WithDialog(
      kTovricCaption, [this]() { return host_->CallSelector(Tovric().entry(), filterSelectorStart); },
      script);
}
