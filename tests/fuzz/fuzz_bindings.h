// What the fuzz targets bind to the shared frame in place of a plug-in
// DLL: either plug-in's handlers, image pass and registry key, chosen per
// input, and a settings dialog that acts on the fuzzer's bytes.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include "hostapi.h"

namespace fuzz {

enum class Plugin { tovric, pellimar };
void UsePlugin(Plugin plugin);
const char* RegistryKeyOf(Plugin plugin);

// The dialog reads what the user does from here; NULL: it ends with OK at
// once. While it runs it does what the real dialog does on the portable
// side: the preview fit and request, the preview buffer, refreshes through
// the plug-in's operator, slider moves, before/after, size choices, the
// pixel map for painting, and the release of the buffer at the end.
void SetDialogInput(FuzzedDataProvider* in);

// The image pass as the frame called it: how often, and its last answer.
int ImagePassCalls();
OSErr LastImagePassResult();

}  // namespace fuzz
