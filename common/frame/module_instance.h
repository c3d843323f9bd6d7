// The module instance of the plug-in library (an HINSTANCE on Windows),
// from which the dialogs load their templates and strings.
#pragma once

// NULL until DllMain first runs.
extern void* gModuleInstance;

// plugInRef NULL: the instance DllMain recorded. Otherwise the instance the
// host's access suite reports for that plug-in reference.
void* GetModuleInstance(void* plugInRef);
