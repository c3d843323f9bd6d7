// The per-call globals as PluginMain sets them for a filter selector.
#include "fake_host.h"
#include "plugin_globals.h"

void FakeHost::InstallGlobals() {
  gFilterRecord = &record;
  gDataSlot = &dataSlot;
  gResult = &result;
  gBasicSuite = record.sSPBasic;
  if (record.bigDocumentData) record.bigDocumentData->PluginUsing32BitCoordinates = 1;
}
