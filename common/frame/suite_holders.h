// The table of host suite holders both plug-ins carry. Only the access suite
// has a user (GetModuleInstance); the others are held so that the library
// gives back whatever was acquired through them at unload.
#pragma once

#include "hostapi.h"
#include "suite_holder.h"

// Suites the plug-in never calls: their tables stay opaque.
struct UncalledSuiteTable;

// Table order; the destructors release in the reverse of it at unload.
extern SuiteHolder<PSActionDescriptorProcs> gActionDescriptorSuite;    // 1
extern SuiteHolder<UncalledSuiteTable> gSuiteBc1e4d70;                 // 2
extern SuiteHolder<UncalledSuiteTable> gSuiteDf135117;                 // 3
extern SuiteHolder<UncalledSuiteTable> gSuiteDf135116;                 // 4
extern SuiteHolder<PSDescriptorRegistryProcs> gDescriptorRegistrySuite;  // 5
extern SuiteHolder<UncalledSuiteTable> gUIHooksSuite;                  // 6
extern SuiteHolder<UncalledSuiteTable> gHandleSuite;                   // 7
extern SuiteHolder<UncalledSuiteTable> gZStringSuite;                  // 8
extern SuiteHolder<SPAccessSuite> gAccessSuite;                        // 9
extern SuiteHolder<UncalledSuiteTable> gGetFileListSuite;              // 10
extern SuiteHolder<UncalledSuiteTable> gBufferSuite;                   // 11
extern SuiteHolder<UncalledSuiteTable> gChannelPortsSuite;             // 12
extern SuiteHolder<UncalledSuiteTable> gRuntimeSuite;                  // 13
extern SuiteHolder<UncalledSuiteTable> gPropertySuite;                 // 14
extern SuiteHolder<UncalledSuiteTable> gAliasUtilitySuite;             // 15
extern SuiteHolder<UncalledSuiteTable> gResourceSuite;                 // 16

// The release step on every holder, the Handle suite before the UIHooks
// suite. Nothing calls it; the release at unload goes through the
// destructors alone.
void ReleaseAllSuites();
