/*
 * A run is measured in nested scopes: suite counts are taken outside the host's lifetime, image
 * and handle counts while the host lives but after the fault wrappers are gone, and the call lists
 * while the wrappers are still installed. Moving a reading to another scope changes what it
 * measures.
 */
#include "plugin_run.h"

#include <windows.h>

#include <cstring>
#include <filesystem>

#include "progress_abort.h"

namespace {

// A null slot, or a value the host no longer knows as a handle, counts as not held.
bool Held(Handle h) { return h != nullptr && HostIsHandle(h); }

}  // namespace

RunResult RunPlugin(PluginMainProc entry, int32 depth, FaultyHost::Fault fault) {
  RunResult r;
  ResetProgressAbort();
  SetProgressOutput(nullptr);
  ResetHandleSuite();
  ResetBufferSuite();
  r.suitesBefore = GetHostSuiteCounts();
  {
    FilterHostOptions options;
    options.dialogAnswer = DialogAnswer::ok;
    FilterHost host(options);
    host.image().Create(kRunWidth, kRunHeight, depth, false);
    host.image().FillSynthetic();
    std::string error;
    // A run that cannot begin returns with empty images and call lists.
    if (!host.BeginRun(&error)) return r;
    r.before = host.image().pixels();
    {
      FaultyHost faulty(host, fault);
      r.outcome = host.RunFilter(faulty.Entry(entry));
      for (HostCallback c : AllCallbacks()) {
        // The list is indexed by the enumerator's value and grows as needed.
        if (size_t(c) >= r.calls.size()) r.calls.resize(size_t(c) + 1);
        r.calls[size_t(c)] = faulty.Calls(c);
      }
    }
    r.image = host.image().pixels();
    r.handles = HostHandleCounts();
    r.buffers = HostBufferCounts();
    const Handle parameters = host.record().parameters;
    const Handle data = reinterpret_cast<Handle>(host.dataSlot());
    r.handlesHeld = int(Held(parameters)) + int(Held(data));
    // The size check keeps the copy from reading past a handle too small for the record.
    if (Held(parameters) && HostGetHandleSize(parameters) >= int32(sizeof(ParameterRecord))) {
      HandleProcs* procs = HostHandleProcs();
      // The host's own lockProc is back in the table, so this lock is neither counted nor failed,
      // and the handle counts were taken before it.
      std::memcpy(&r.settings, procs->lockProc(parameters, 0), sizeof r.settings);
      procs->unlockProc(parameters);
      r.hasSettings = true;
    }
  }
  r.suitesAfter = GetHostSuiteCounts();
  return r;
}

std::string PluginPath(const char* buildPath) {
  std::string s = buildPath;
  // An absolute Unix path such as /out/a.dll becomes Z:\out\a.dll; other paths are returned
  // unchanged.
  if (s.empty() || s[0] != '/') return s;
  s = "Z:" + s;   // the build machine's root as Wine's drive
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

void UseFreshSettingsFolder(const std::string& name) {
  char temp[MAX_PATH + 1] = {0};
  const DWORD n = GetTempPathA(sizeof temp, temp);
  const std::string dir = std::string(temp, n) + name;
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  SetHostSettingsDir(dir.c_str());
}
