// The library's entry point. It only records the module instance; the
// suite holders need no start-up code (see suite_holder.h).
#include <windows.h>

#include "module_instance.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD reason, LPVOID reserved) {
  (void)reason;
  (void)reserved;
  gModuleInstance = hinstDLL;
  return TRUE;
}
