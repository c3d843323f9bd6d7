/*
 * Routes the frame's entry points to one of two plug-ins and plays the user of the settings dialog
 * from fuzzer bytes. UsePlugin selects the plug-in and copies its registry key; the frame then
 * reaches the handlers through gDeliverable and the dialog through RunMainDialog. The choice, the
 * key, the dialog's input and the record of image passes are globals, so UsePlugin and
 * SetDialogInput have to come before the frame runs.
 */
#include "fuzz_bindings.h"

#include <cstring>

#include "deliverable.h"
#include "frame.h"
#include "fuzz_input.h"
#include "image_pass.h"
#include "local_tone_map.h"
#include "pellimar_handlers.h"
#include "pellimar_image_pass.h"
#include "pellimar_dialog_rows.h"
#include "pellimar_preview.h"
#include "preview_buffer.h"
#include "preview_geometry.h"
#include "preview_pixel_map.h"
#include "preview_pixels.h"
#include "preview_process.h"
#include "preview_size_choices.h"
#include "preview_switch.h"
#include "tovric_dialog_rows.h"

namespace fuzz {
namespace {

Plugin gPlugin = Plugin::tovric;
FuzzedDataProvider* gDialogInput = nullptr;
// Filled in place by UsePlugin, because gDeliverable holds this array's address. A key takes 36
// characters and a terminator, which fit in the 64 bytes.
char gRegistryKey[64] = "";

bool IsTovric() { return gPlugin == Plugin::tovric; }

void BoundParameters() { IsTovric() ? DoParameters() : PellimarDoParameters(); }
void BoundPrepare() { IsTovric() ? DoPrepare() : PellimarDoPrepare(); }
void BoundStart() { IsTovric() ? DoStart() : PellimarDoStart(); }
// Runs on for the life of the process and is never reset, so one run's count is the difference
// between two readings.
int gImagePassCalls = 0;
OSErr gLastImagePassResult = noErr;

OSErr BoundImagePass(void* outData, const VRect* rect, int32 outRowBytes) {
  ++gImagePassCalls;
  gLastImagePassResult = IsTovric() ? ProcessImage(outData, rect, outRowBytes)
                                    : PellimarProcessImage(outData, rect, outRowBytes);
  return gLastImagePassResult;
}

// The real dialog's preview refresh: nothing once the result word holds an
// error.
void Refresh() {
  if (*gResult != noErr) return;
  LoadPreviewPixels();
  if (IsTovric()) {
    static const PreviewOperators kTovric = {ToneMap8, ToneMap32};
    ProcessPreviewWith(kTovric);
  } else {
    PellimarProcessPreview();
  }
}

// The plug-in's rows of its settings dialog.
const SettingControl* Rows(int32* count) {
  *count = IsTovric() ? kSettingControlCount : kPellimarSettingControlCount;
  return IsTovric() ? SettingControls : PellimarSettingControls;
}

// The frame control's rectangle as StorePreviewFrame keeps it: 16-bit
// coordinates.
VRect Frame(FuzzedDataProvider& in) {
  const VRect r = Rectangle(in);
  // Keeps the low 16 bits and reads them as signed: 40000 becomes -25536 and 65536 becomes 0, so
  // an ordered rectangle can come out inverted.
  auto low16 = [](int32 v) { return int32(int16(uint16(uint32(v)))); };
  return VRect{low16(r.top), low16(r.left), low16(r.bottom), low16(r.right)};
}

// Each number field written at opening comes back as its change: the
// setting becomes the shown number's slider value, clamped to the range.
void ShowSettings() {
  int32 count = 0;
  const SettingControl* rows = Rows(&count);
  for (int32 i = 0; i < count; ++i) {
    const SettingControl& row = rows[i];
    if (ShowsGammaText(row)) continue;
    gParameters->*row.field = ApplyFieldNumber(row, ShownNumber(row, gParameters->*row.field)).setting;
  }
}

int32 RunFuzzedDialog(FuzzedDataProvider& in) {
  PreviewState& s = *gPreviewState;
  s.previewRect = Frame(in);
  FitPreviewScale();
  // The request and the buffer follow from the rectangle and scale set just above, so this order
  // matters; a new size choice below repeats it.
  SetupPreviewRequest();
  AllocatePreviewBuffer();
  if (in.ConsumeBool()) ShowSettings();
  SetShowProcessed(1);
  Refresh();
  // Exhausted input yields the lower bound, here 0 steps, so the dialog always comes to an end.
  for (int step = in.ConsumeIntegralInRange(0, 5); step > 0; --step) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
      case 0: {
        int32 count = 0;
        const SettingControl* rows = Rows(&count);
        const SettingControl& row = rows[in.ConsumeIntegralInRange(0, count - 1)];
        gParameters->*row.field =
            SettingFromNumber(row, in.ConsumeIntegralInRange(row.minimum, row.maximum));
        Refresh();
        break;
      }
      case 1:
        SetShowProcessed(GetShowProcessed() == 0 ? 1 : 0);
        Refresh();
        break;
      case 2:
        s.previewScale = float(PreviewSizeChoices[in.ConsumeIntegralInRange(0, kPreviewSizeChoiceCount - 1)].divisor);
        s.previewRect = Frame(in);
        ScalePreviewRect();
        SetupPreviewRequest();
        AllocatePreviewBuffer();
        Refresh();
        break;
      default:
        // The map and mask are dropped afterwards; the call is made for the reads and writes it
        // does itself.
        if (*gResult == noErr) {
          PSPixelMap map;
          PSPixelMask mask;
          FillPreviewPixelMap(&map, &mask);
        }
        break;
    }
  }
  // Three of the six entries are 1, the OK code, which is also the pick once the input has run
  // out.
  static const int32 kEndCodes[] = {1, 1, 1, 2, -1, 0};
  const int32 end = in.PickValueInArray(kEndCodes);
  // Released for every end code, so cancelling or failing leaves no preview buffer behind.
  ReleasePreviewBuffer();
  if (end == 1) SetShowProcessed(1);
  return end;
}

}  // namespace

void UsePlugin(Plugin plugin) {
  gPlugin = plugin;
  std::strcpy(gRegistryKey, RegistryKeyOf(plugin));
}

const char* RegistryKeyOf(Plugin plugin) {
  return plugin == Plugin::tovric ? "d9543b0c-3c91-11d4-97bc-00b0d0204904"
                                  : "d9543b0c-3c91-11d4-97bc-00b0d0204908";
}

// Only the pointer is kept: the provider has to outlive the dialog run, or be replaced by null
// first.
void SetDialogInput(FuzzedDataProvider* in) { gDialogInput = in; }

int ImagePassCalls() { return gImagePassCalls; }
OSErr LastImagePassResult() { return gLastImagePassResult; }

}  // namespace fuzz

const DeliverableBindings gDeliverable = {
    fuzz::BoundParameters, fuzz::BoundPrepare, fuzz::BoundStart, fuzz::BoundImagePass,
    fuzz::gRegistryKey,    "FUZZDIALOG",       nullptr,
};

int32 RunMainDialog() {
  if (fuzz::gDialogInput == nullptr) return 1;
  return fuzz::RunFuzzedDialog(*fuzz::gDialogInput);
}

void DoAbout(AboutRecord*) {}
