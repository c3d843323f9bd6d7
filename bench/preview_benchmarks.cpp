// The dialog's preview refresh of the camera frame: LoadPreviewPixels, then
// the preview processing (the operator on the interleaved copy and the
// histogram), as after every slider release. The host's delivery is not
// part of the time (PreviewHost hands over samples taken beforehand).
#include <string>

#include "bench_registry.h"
#include "bench_settings.h"
#include "benchmark_groups.h"
#include "dialog_progress.h"
#include "local_tone_map.h"
#include "pellimar_tone_map.h"
#include "plugin_globals.h"
#include "preview_geometry.h"
#include "preview_host.h"
#include "preview_pixels.h"
#include "preview_process.h"

namespace {

constexpr PreviewOperators kTovricPreview = {ToneMap8, ToneMap32};
constexpr PreviewOperators kPellimarPreview = {PellimarToneMap8, PellimarToneMap32};

// The preview's pixel count at the fitted divisor, for the table.
int64_t FittedPreviewPixels(PhotoSize size) {
  const PreviewFit fit = FitPreview(VRect{0, 0, kPreviewFrameHeight, kPreviewFrameWidth},
                                    VRect{0, 0, size.height, size.width});
  return int64_t(fit.rect.right - fit.rect.left) * (fit.rect.bottom - fit.rect.top);
}

void TimeRefresh(benchmark::State& state, int16 depth, const ParameterRecord& settings,
                 const PreviewOperators& operators) {
  const PreviewHost host(PhotosOfSize(kCamera), depth, settings);
  TimeCalls(
      state, int64_t(host.Width()) * host.Height(), [] { ClearReportedDialogProgress(); },
      [&] {
        LoadPreviewPixels();
        ProcessPreviewWith(operators);
      });
  if (*gResult != noErr) state.SkipWithError("the preview request failed");
}

void AddRefresh(const char* entry, int16 depth, const NamedSettings& settings,
                const PreviewOperators& operators) {
  const std::string name = std::string(entry) + std::to_string(depth);
  RegisterBench({"preview", name, settings.name, kCamera, FittedPreviewPixels(kCamera)},
                [=](benchmark::State& state) {
                  TimeRefresh(state, depth, settings.record, operators);
                });
}

}  // namespace

void RegisterPreviewBenchmarks() {
  for (const int16 depth : {int16(8), int16(16), int16(32)}) {
    AddRefresh("ProcessPreview", depth, TovricDefaultSettings(), kTovricPreview);
    AddRefresh("ProcessPreview", depth, TovricRadiusOne(), kTovricPreview);
    AddRefresh("PellimarProcessPreview", depth, PellimarDefaultSettings(), kPellimarPreview);
  }
}
