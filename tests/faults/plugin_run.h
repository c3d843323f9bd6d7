// One whole filter run of a plug-in DLL through the test host, on a small
// synthetic image, with the dialog answered OK, and what the host is left
// holding afterwards.
#pragma once

#include <string>
#include <vector>

#include "buffer_suite.h"
#include "filter_host.h"
#include "handle_suite.h"
#include "host_faults.h"
#include "host_suites.h"
#include "parameter_record.h"
#include "plugin_module.h"

struct RunResult {
  FilterRunOutcome outcome;
  std::vector<uint8> before;     // the host's image before the run
  std::vector<uint8> image;      // and after it
  bool hasSettings = false;
  ParameterRecord settings{};    // the parameters handle after the run
  HandleCounts handles;          // with the host's handles still held
  int handlesHeld = 0;           // parameters handle and data slot in use
  BufferCounts buffers;
  HostSuiteCounts suitesBefore;
  HostSuiteCounts suitesAfter;
  std::vector<std::vector<CallbackCall>> calls;   // by HostCallback
};

constexpr int32 kRunWidth = 64;
constexpr int32 kRunHeight = 48;

// A fresh host (no handles yet) for each run; the registry and its
// settings file are the host's and carry over from run to run.
RunResult RunPlugin(PluginMainProc entry, int32 depth, FaultyHost::Fault fault);

// The plug-in DLLs as built, and a folder of this test's own for the
// host's settings file (emptied).
std::string PluginPath(const char* buildPath);
void UseFreshSettingsFolder(const std::string& name);
