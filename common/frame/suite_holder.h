// One host suite, acquired on first use through the host's basic suite and
// released when the library unloads. The holders are globals built by a
// constexpr constructor, so they hold their name and version from the moment
// the library is mapped; no code runs to construct them, and the only
// dynamic initialisation they cause is the registration of their
// destructors, which release at unload.
#pragma once

#include "hostapi.h"
#include "plugin_globals.h"

template <typename SuiteTable>
struct SuiteHolder {
  const SuiteTable* suite;
  int32 suiteVersion;
  const char* suiteName;
  int32 lastError;

  constexpr SuiteHolder(const char* name, int32 version)
      : suite(nullptr), suiteVersion(version), suiteName(name), lastError(0) {}
  ~SuiteHolder() { Release(); }

  SuiteHolder(const SuiteHolder&) = delete;
  SuiteHolder& operator=(const SuiteHolder&) = delete;

  // Called only while suite is NULL. Throws the host's code as an unsigned
  // 32-bit integer; 'Parm' when there is no basic suite to ask.
  void Acquire() {
    if (gBasicSuite == nullptr || gBasicSuite->AcquireSuite == nullptr)
      throw static_cast<uint32>(kSPBadParameterError);
    lastError = gBasicSuite->AcquireSuite(suiteName, suiteVersion,
                                          reinterpret_cast<const void**>(&suite));
    if (lastError != kSPNoError) throw static_cast<uint32>(lastError);
  }

  const SuiteTable* Get() {
    if (suite == nullptr) Acquire();
    return suite;
  }

  // Never fails, never throws. Without a basic suite an acquired holder
  // keeps its pointer: there is nobody to give it back to.
  void Release() noexcept {
    if (suite != nullptr && suiteName != nullptr && gBasicSuite != nullptr &&
        gBasicSuite->ReleaseSuite != nullptr) {
      gBasicSuite->ReleaseSuite(suiteName, suiteVersion);
      suite = nullptr;
    }
  }
};
