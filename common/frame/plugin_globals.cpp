/*
 * Defines the shared call pointers, which are null until a call sets them.
 */
#include "plugin_globals.h"

FilterRecord* gFilterRecord = nullptr;
intptr_t* gDataSlot = nullptr;
int16* gResult = nullptr;
SPBasicSuite* gBasicSuite = nullptr;
ParameterRecord* gParameters = nullptr;
PreviewState* gPreviewState = nullptr;
