// Tovric's default settings and the initial preview state.
#include "frame.h"

void WriteTovricDefaults(ParameterRecord& p) {
  p.luminosity = 0.2f;
  p.saturation = 0.5f;
  p.strength = 0.8f;
  p.radius = 0.2f;
  p.adaptation = 0.4f;
  p.contrast = 0.0f;
  p.highlights = 0.0f;
  p.shadows = 0.0f;
  p.midtones = 0.0f;
  p.gamma = 1.0f;
  p.ignS = 0;
  // The three trailing bytes are never written: the host keeps them.
}

void SetDefaultParameters() { WriteTovricDefaults(*gParameters); }

void InitPreviewState() {
  PreviewState* s = gPreviewState;
  s->previewRect = VRect{0, 0, 0, 0};
  s->previewScale = 1.0f;
  s->previewBufferID = nullptr;
  s->previewBuffer = nullptr;
  s->previewWidth = 0;
  s->previewHeight = 0;
  s->previewPlaneBytes = 0;
}

void ForgetPreviewBuffer() {
  gPreviewState->previewBufferID = nullptr;
  gPreviewState->previewBuffer = nullptr;
}
