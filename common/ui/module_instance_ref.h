// The plug-in module's instance, recorded when the module was loaded; the
// dialogs load their templates and strings from it.
#pragma once

#if __has_include("module_instance.h")
#include "module_instance.h"
#else
void* GetModuleInstance(void* plugInRef);
#endif
