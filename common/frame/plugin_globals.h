// Per-call state of the plug-in: the host's records of the current call and
// the locked records. Set by PluginMain and LockHandles.
#pragma once

#include "hostapi.h"
#include "parameter_record.h"

extern FilterRecord* gFilterRecord;   // the AboutRecord during the about selector
extern intptr_t* gDataSlot;
extern int16* gResult;
extern SPBasicSuite* gBasicSuite;     // kept after the call
extern ParameterRecord* gParameters;
extern PreviewState* gPreviewState;
