// The plug-in frame: entry point, selector handlers, handle helpers, the
// rectangle accessors, the whole-image pass and the settings recording.
// Shared by both plug-ins; what differs is bound through gDeliverable.
#pragma once

#include "hostapi.h"
#include "parameter_record.h"
#include "plugin_globals.h"

extern "C" void PI_CDECL PluginMain(int16 selector, FilterRecord* record, intptr_t* data,
                                    int16* result);

// Selector handlers (Tovric's; Pellimar binds its own for 1..3).
void DoParameters();
void DoPrepare();
void DoStart();
void DoContinue();
void DoFinish();

// Handle helpers; report through the result word.
void LockHandles();
void UnlockHandles();
void CreateParameterHandle();
void CreatePreviewStateHandle();

// The prepare selector's allowance, shared by both plug-ins' prepare
// handlers: bufferSpace = 0; maxSpace lowered to 2 x planes x width x height
// where the host offered more. An estimate outside the signed 32-bit range
// leaves maxSpace as the host offered it.
void SetMemoryAllowance(int64 planes, int64 width, int64 height);

// Rectangle accessors: 32-bit fields when the host's big-document record is
// present and switched on, else the 16-bit fields.
bool Using32BitCoordinates();
VPoint GetImageSize();
VRect GetFilterRect();
VRect GetInRect();
VRect GetOutRect();
VRect GetMaskRect();
VPoint GetFloatCoord();
VPoint GetWholeSize();
void SetInRect(const VRect& rect);
void SetOutRect(const VRect& rect);
void SetMaskRect(const VRect& rect);

// The whole-image pass of the start selector.
void DoFilter();

// Settings in the host's descriptor registry, under gDeliverable.registryKey.
int32 ReadRegistryParameters();
int32 WriteRegistryParameters();
// Settings in the host's scripting parameters (no selector calls them).
OSErr ReadScriptParameters(Boolean* displayDialog);
OSErr WriteScriptParameters();

// Provided by the settings dialog and the about box (common/ui); native
// tests link their own.
int32 RunMainDialog();
void DoAbout(AboutRecord* about);
