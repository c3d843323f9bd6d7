// The settings record kept in the host's parameters handle and the preview
// state kept in the handle of the host's data slot.
#pragma once

#include "pitypes.h"
#include "filter_record.h"

// 44 bytes; the host keeps these bytes between runs, so the layout is a
// stored format shared by both plug-ins.
struct ParameterRecord {
  float luminosity;
  float saturation;
  float strength;
  float radius;
  float adaptation;
  float contrast;
  float highlights;
  float shadows;
  float midtones;
  float gamma;
  uint8 ignS;
  uint8 unused[3];   // never written
};

static_assert(sizeof(ParameterRecord) == 44, "ParameterRecord is 44 bytes");
static_assert(offsetof(ParameterRecord, luminosity) == 0, "");
static_assert(offsetof(ParameterRecord, saturation) == 4, "");
static_assert(offsetof(ParameterRecord, strength) == 8, "");
static_assert(offsetof(ParameterRecord, radius) == 12, "");
static_assert(offsetof(ParameterRecord, adaptation) == 16, "");
static_assert(offsetof(ParameterRecord, contrast) == 20, "");
static_assert(offsetof(ParameterRecord, highlights) == 24, "");
static_assert(offsetof(ParameterRecord, shadows) == 28, "");
static_assert(offsetof(ParameterRecord, midtones) == 32, "");
static_assert(offsetof(ParameterRecord, gamma) == 36, "");
static_assert(offsetof(ParameterRecord, ignS) == 40, "");

struct PreviewState {
  VRect previewRect;
  float previewScale;
  BufferID previewBufferID;
  uint8* previewBuffer;
  int32 previewWidth;
  int32 previewHeight;
  int32 previewPlaneBytes;
};

#if defined(__i386__) || defined(_M_IX86)
static_assert(sizeof(PreviewState) == 40, "PreviewState is 40 bytes on the 32-bit build");
#endif

// Writes Tovric's defaults into every field of a record (the trailing
// bytes kept), and into *gParameters.
void WriteTovricDefaults(ParameterRecord& p);
void SetDefaultParameters();
// Resets *gPreviewState to its initial values.
void InitPreviewState();
// Clears the preview buffer references of *gPreviewState. A buffer is held
// only while the dialog is open, so at the start selector the state names
// none; one that does was never initialised (the lock failed on the
// selector that created its handle), and its ID is not the host's.
void ForgetPreviewBuffer();
