#include "plugin_session.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "buffer_suite.h"
#include "display_pixels.h"
#include "host_suites.h"
#include "host_window.h"

namespace {

OSErr PI_CDECL WatchedAdvanceState() {
  AdvanceWatch& w = Advances();
  ++w.calls;
  if (w.failAt != 0 && w.calls == w.failAt) return w.failure;
  return HostAdvanceStateProc()();
}

// Without a window manager, Wine waits two seconds for one each time a
// managed window is hidden, so every closing dialog would cost that. This
// program's windows are left unmanaged; Wine reads the setting when it first
// needs the display, after this runs.
const bool kUnmanagedWindows = []() {
  char path[MAX_PATH] = {0};
  GetModuleFileNameA(nullptr, path, sizeof path);
  const char* name = std::strrchr(path, '\\') ? std::strrchr(path, '\\') + 1 : path;
  const std::string key = std::string("Software\\Wine\\AppDefaults\\") + name + "\\X11 Driver";
  HKEY k = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k,
                      nullptr) != ERROR_SUCCESS)
    return false;
  const bool set = RegSetValueExA(k, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2) ==
                   ERROR_SUCCESS;
  RegCloseKey(k);
  return set;
}();

// The host's registry lives in a folder of this program's own, and each
// test starts with no recorded settings.
std::string TestSettingsDir() {
  char dir[MAX_PATH] = {0};
  GetTempPathA(sizeof dir, dir);
  return std::string(dir) + "lumavel-pellimar-dialog-tests-" + std::to_string(GetCurrentProcessId());
}

PluginModule& Loaded(PluginModule& module, const char* path) {
  if (module.module() == nullptr) {
    const bool loaded = module.Load(path, PluginModule::Mode::executable);
    EXPECT_TRUE(loaded) << module.errorMessage();
  }
  return module;
}

}  // namespace

PluginModule& Pellimar() {
  static PluginModule module;
  return Loaded(module, PELLIMAR_PLUGIN);
}

PluginModule& Tovric() {
  static PluginModule module;
  return Loaded(module, TOVRIC_PLUGIN);
}

AdvanceWatch& Advances() {
  static AdvanceWatch watch;
  return watch;
}

void PluginHost::New(int32 width, int32 height, int32 depth,
                     const std::function<void(HostImage&)>& fill) {
  host_.reset();
  host_ = std::make_unique<FilterHost>();
  ASSERT_TRUE(host_->image().Create(width, height, depth, false));
  if (fill) {
    fill(host_->image());
  } else {
    host_->image().FillSynthetic();
  }
  std::string error;
  ASSERT_TRUE(host_->BeginRun(&error)) << error;
  host_->record().advanceState = WatchedAdvanceState;
  ASSERT_EQ(Call(filterSelectorParameters), noErr);
  ASSERT_EQ(Call(filterSelectorPrepare), noErr);
}

ParameterRecord& PluginHost::Settings() {
  return **reinterpret_cast<ParameterRecord**>(host_->record().parameters);
}

int16 PluginHost::Call(int16 selector) { return host_->CallSelector(plugin_.entry(), selector); }

int16 PluginHost::Start(const char* caption, const std::function<void(DialogDriver&)>& script) {
  return WithDialog(caption, [this]() { return Call(filterSelectorStart); }, script);
}

void PluginSession::SetUp() {
  ASSERT_NE(Pellimar().entry(), nullptr);
  SetHostSettingsDir(TestSettingsDir().c_str());
  DeleteFileA(HostSettingsFile().c_str());
  ResetHostRegistry();
  ResetDisplayPixels();
  ResetBufferSuite();
  Advances() = AdvanceWatch();
  // The hidden owner gets the size of the screen, so dialogs centred over
  // it lie fully on screen for the captures.
  SetWindowPos(reinterpret_cast<HWND>(HostOwnerWindow()), nullptr, 0, 0,
               GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void PluginSession::TearDown() { pellimar_.Reset(); }
