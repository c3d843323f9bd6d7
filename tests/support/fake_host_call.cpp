// Calling the plug-in's entry point; kept apart so that tests which only
// need the records do not have to link the frame.
#include "fake_host.h"
#include "frame.h"

int16 FakeHost::Call(int16 selector) {
  result = noErr;
  PluginMain(selector, &record, &dataSlot, &result);
  return result;
}

int16 FakeHost::CallAbout() {
  result = noErr;
  PluginMain(filterSelectorAbout, reinterpret_cast<FilterRecord*>(about), &dataSlot, &result);
  return result;
}
