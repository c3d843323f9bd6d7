// The host's suites as the test host serves them to plug-ins: the basic
// suite (suite lookup and memory blocks), the descriptor registry with its
// persistent settings file, the action descriptor suite and the access
// suite. A test mode records every suite call, and a fault table makes a
// chosen call of a suite entry fail.
#pragma once

#include <string>
#include <vector>

#include "hostapi.h"

// The basic suite to put into FilterRecord.sSPBasic and AboutRecord.sSPBasic.
SPBasicSuite* HostBasicSuite();

// --- Persistent settings ---------------------------------------------------
// Entries registered as persistent are kept in a settings file in a folder
// of the host's own: the folder given here, else the environment variable
// TESTHOST_SETTINGS_DIR, else %APPDATA%\LumavelTestHost. Setting the folder
// (NULL or "" goes back to the default) forgets what is in memory.
void SetHostSettingsDir(const char* dir);
std::string HostSettingsDir();
std::string HostSettingsFile();
// Forgets every registry entry in memory, as a new host instance would; the
// next registry call loads the settings file again.
void ResetHostRegistry();

// --- Plug-in references for the access suite --------------------------------
// A reference to hand over in FilterRecord.plugInRef for a loaded plug-in
// library; the access suite reports module (and resourceModule, when not
// NULL) for it. The same module gives the same reference.
void* HostPluginRef(void* module, void* resourceModule = nullptr);

// --- Counts ----------------------------------------------------------------
struct HostSuiteCounts {
  int outstandingBlocks;   // AllocateBlock/ReallocateBlock blocks not yet freed
  int liveDescriptors;     // descriptors made or handed out by Get, not yet freed
  int acquiredSuites;      // successful AcquireSuite calls not yet released
};
HostSuiteCounts GetHostSuiteCounts();

// --- Call log and fault injection --------------------------------------------
struct SuiteCall {
  std::string entry;   // "AcquireSuite", "PutUnitFloat", ...
  std::string args;    // a summary: "'lumi', '#Prc', 0.2"
};
// Off by default; a long host run would otherwise grow the log without end.
void SetSuiteCallLogging(bool on);
const std::vector<SuiteCall>& SuiteCallLog();
// Clears the log and starts counting every entry's calls from 1 again.
void ResetSuiteCalls();
// Call number callNumber (from 1, counted since ResetSuiteCalls) of the entry
// fails with code and does nothing else. 16-bit entries return the code's
// low 16 bits.
void InjectSuiteFault(const std::string& entry, int callNumber, int32 code);
void ClearSuiteFaults();
