// The entry point's exception boundary. With the Windows build's DWARF
// unwinding an exception cannot pass through the host's frames: one that
// left PluginMain would end the host process. So everything the frame runs
// for the host goes through RunGuarded, which turns what was thrown into the
// host result word.
#pragma once

#include "plugin_globals.h"

// The host code for the exception being handled; call only inside a catch.
//   int16  (the global allocation's -108 / -50) -> as it is
//   uint32 or int32 (a suite the host could not give) -> errPlugInHostInsufficient
//   anything else -> filterBadParameters
OSErr ResultOfCurrentException();

template <class Work>
void RunGuarded(Work&& work) {
  try {
    work();
  } catch (...) {
    *gResult = ResultOfCurrentException();
  }
}
