/*
 * Defines the global holders through which host suites can be acquired, and a function that
 * releases them one after another. A definition fixes only a suite's name and version; the table
 * pointer stays null until the holder's Get asks gBasicSuite for it. Release goes through the same
 * gBasicSuite, a plain pointer without a destructor, so it can still be read while the holders are
 * destroyed at unload.
 */
#include "suite_holders.h"

// The compiler is made to prove that no code runs to build a holder.
#if defined(__GNUC__)
#define HOLDER_CONSTINIT __constinit
#else
#define HOLDER_CONSTINIT
#endif

// Declared in table order in this one file: the destructors are registered
// in this order at load and run in the reverse order at unload.
HOLDER_CONSTINIT SuiteHolder<PSActionDescriptorProcs> gActionDescriptorSuite(
    kPSActionDescriptorSuite, 2);
// UncalledSuiteTable is never completed; that is enough, since a holder only keeps a pointer to
// the table.
HOLDER_CONSTINIT SuiteHolder<UncalledSuiteTable> gSuiteBc1e4d70(
    "bc1e4d70-f953-11d0-8d9f-00c04fd5f7ee", 2);
HOLDER_CONSTINIT SuiteHolder<UncalledSuiteTable> gSuiteDf135117(
    "df135117-c769-11d0-8079-00c04fd7ec47", 2);
// The identifier differs from the one above in a single digit, and the version is 1 here, not 2.
HOLDER_CONSTINIT SuiteHolder<UncalledSuiteTable> gSuiteDf135116(
    "df135116-c769-11d0-8079-00c04fd7ec47", 1);
// Separate from the registry reads and writes of the settings, which acquire this suite themselves
// for each call.
HOLDER_CONSTINIT SuiteHolder<PSDescriptorRegistryProcs> gDescriptorRegistrySuite(
    kPSDescriptorRegistrySuite, 1);
HOLDER_CONSTINIT SuiteHolder<UncalledSuiteTable> gUIHooksSuite(
    "Photoshop UIHooks Suite for Plug-ins", 1);
HOLDER_CONSTINIT SuiteHolder<UncalledSuiteTable> gHandleSuite(
    "Photoshop Handle Suite for Plug-ins", 2);
HOLDER_CONSTINIT SuiteHolder<UncalledSuiteTable> gZStringSuite("AS ZString Suite", 1);
// Name and version come from the header that declares the table, so the version asked for and the
// layout of SPAccessSuite have to change together.
HOLDER_CONSTINIT SuiteHolder<SPAccessSuite> gAccessSuite(kSPAccessSuite, kSPAccessSuiteVersion);
HOLDER_CONSTINIT SuiteHolder<UncalledSuiteTable> gGetFileListSuite(
    "Photoshop GetFileList Suite for Plug-ins", 4);
HOLDER_CONSTINIT SuiteHolder<UncalledSuiteTable> gBufferSuite(
    "Photoshop Buffer Suite for Plug-ins", 1);
HOLDER_CONSTINIT SuiteHolder<UncalledSuiteTable> gChannelPortsSuite(
    "Photoshop ChannelPorts Suite for Plug-ins", 3);
HOLDER_CONSTINIT SuiteHolder<UncalledSuiteTable> gRuntimeSuite("SP Runtime Suite", 5);
HOLDER_CONSTINIT SuiteHolder<UncalledSuiteTable> gPropertySuite(
    "Photoshop Property Suite for Plug-ins", 1);
HOLDER_CONSTINIT SuiteHolder<UncalledSuiteTable> gAliasUtilitySuite(
    "Photoshop Alias Utility Suite", 1);
HOLDER_CONSTINIT SuiteHolder<UncalledSuiteTable> gResourceSuite(
    "Photoshop Resource Suite for Plug-ins", 3);

// Can be called repeatedly: a released holder has a null pointer, so a second Release, or the
// destructor later, does nothing, and the next Get acquires the suite again.
void ReleaseAllSuites() {
  gActionDescriptorSuite.Release();
  gSuiteBc1e4d70.Release();
  gSuiteDf135117.Release();
  gSuiteDf135116.Release();
  gDescriptorRegistrySuite.Release();
  gHandleSuite.Release();
  gUIHooksSuite.Release();
  gZStringSuite.Release();
  gAccessSuite.Release();
  gGetFileListSuite.Release();
  gBufferSuite.Release();
  gChannelPortsSuite.Release();
  gRuntimeSuite.Release();
  gPropertySuite.Release();
  gAliasUtilitySuite.Release();
  gResourceSuite.Release();
}
