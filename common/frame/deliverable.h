// What each plug-in binds to the shared frame: its selector handlers, its
// image pass, its registry key and its settings dialog. Each plug-in defines
// gDeliverable once (tovric/, pellimar/); tests define their own.
#pragma once

#include "hostapi.h"

typedef intptr_t(PI_STDCALL* DialogProcPtr)(void* dialog, uint32 message, uintptr_t wParam,
                                            intptr_t lParam);

struct DeliverableBindings {
  void (*doParameters)();
  void (*doPrepare)();
  void (*doStart)();
  // Returns noErr, or memFullErr when its working memory cannot be had (the
  // host image is then left exactly as it was).
  OSErr (*imagePass)(void* outData, const VRect* rect, int32 outRowBytes);
  const char* registryKey;
  const char* dialogTemplate;
  DialogProcPtr dialogProc;
};

extern const DeliverableBindings gDeliverable;
