// Both operators' entry points on the synthetic photographs: Tovric's
// ToneMap8/16/32 and its image pass (which takes the half-size path on the
// camera frame), Pellimar's curves and its image pass.
#include "benchmark_groups.h"

#include <vector>

#include "bench_registry.h"
#include "bench_settings.h"
#include "dialog_progress.h"
#include "image_pass.h"
#include "local_tone_map.h"
#include "pellimar_image_pass.h"
#include "pellimar_tone_map.h"

namespace {

// Left undefined, so a sample type without a depth below fails to compile.
template <typename Sample>
struct DepthOf;
template <>
struct DepthOf<uint8> {
  static constexpr int16 kDepth = 8;
};
template <>
struct DepthOf<uint16> {
  static constexpr int16 kDepth = 16;
};
template <>
struct DepthOf<float> {
  static constexpr int16 kDepth = 32;
};

// The sample type is part of the pointer's type, so a curve for another sample type can't be
// registered by mistake.
template <typename Sample>
using ToneMapFn = void (*)(int32, int32, Sample*);
using ImagePassFn = OSErr (*)(void*, const VRect*, int32);

// Times fn(width, height, copy) on a fresh copy of the photograph.
template <typename Sample>
void TimeToneMap(benchmark::State& state, PhotoSize size, const ParameterRecord& settings,
                 ToneMapFn<Sample> fn) {
  const std::vector<Sample>& photo = PhotoOf<Sample>(PhotosOfSize(size));
  // Sized once; the assignments before each call then reuse this storage instead of allocating
  // anew.
  std::vector<Sample> work(photo.size());
  // Set here and not at registration, because all benchmarks share the same global records and the
  // last one to run has left its own settings there.
  UseSettings(settings, DepthOf<Sample>::kDepth);
  TimeCalls(
      state, size.Pixels(),
      [&] {
        work = photo;
        ClearReportedDialogProgress();
      },
      [&] { fn(size.width, size.height, work.data()); });
}

// Times the image pass as DoFilter calls it: the host's packed output
// rectangle at the depth in gFilterRecord.
template <typename Sample>
void TimeImagePass(benchmark::State& state, PhotoSize size, const ParameterRecord& settings,
                   ImagePassFn pass) {
  const std::vector<Sample>& photo = PhotoOf<Sample>(PhotosOfSize(size));
  std::vector<Sample> work(photo.size());
  UseSettings(settings, DepthOf<Sample>::kDepth);
  const VRect rect{0, 0, size.height, size.width};
  // Three interleaved samples to a pixel and no padding: 1000 pixels at 16 bits take 1000 * 3 * 2
  // = 6000 bytes.
  const int32 rowBytes = int32(size.width * 3 * sizeof(Sample));
  OSErr result = noErr;
  TimeCalls(
      state, size.Pixels(),
      [&] {
        work = photo;
        ClearReportedDialogProgress();
      },
      [&] { result = pass(work.data(), &rect, rowBytes); });
  // Looked at after the loop, outside the timed part; each call overwrites result, so this is the
  // last call's code.
  if (result != noErr) state.SkipWithError("the image pass reported an error");
}

template <typename Sample>
void AddToneMap(const char* group, const char* entry, ToneMapFn<Sample> fn,
                const NamedSettings& settings, PhotoSize size) {
  RegisterBench({group, entry, settings.name, size, size.Pixels()},
                [=](benchmark::State& state) {
                  // The body runs long after registration has returned, so the settings, the size
                  // and the function pointer are captured by value; references would dangle.
                  TimeToneMap<Sample>(state, size, settings.record, fn);
                });
}

// The pass takes a void pointer, so the compiler can't check Sample against it. Sample alone picks
// the photograph, the depth and the row length, and has to agree with the depth in the entry's
// name.
template <typename Sample>
void AddImagePass(const char* group, const char* entry, ImagePassFn pass,
                  const NamedSettings& settings, PhotoSize size) {
  RegisterBench({group, entry, settings.name, size, size.Pixels()},
                [=](benchmark::State& state) {
                  TimeImagePass<Sample>(state, size, settings.record, pass);
                });
}

// Every entry at every size with each of the settings, and once more at the
// full-size limit with gamma 2.2 (the gamma stage's cost).
template <typename Add>
void ForSettingsAndSizes(const std::vector<NamedSettings>& settings, Add add) {
  // Sizes form the outer loop, so the registered list stays grouped by size. Two settings at three
  // sizes plus the gamma run make 7 calls of add; with six entries in each, that is 42 benchmarks.
  for (const PhotoSize& size : BenchSizes()) {
    for (const NamedSettings& s : settings) add(s, size);
  }
  // Both operators get Tovric's defaults with gamma 2.2 here, whatever settings were passed in.
  add(TovricGamma22(), kFullSizeLimit);
}

}  // namespace

void RegisterTovricBenchmarks() {
  const std::vector<NamedSettings> settings = {TovricDefaultSettings(), TovricRadiusOne()};
  ForSettingsAndSizes(settings, [](const NamedSettings& s, PhotoSize size) {
    AddToneMap<uint8>("tovric", "ToneMap8", ToneMap8, s, size);
    AddToneMap<uint16>("tovric", "ToneMap16", ToneMap16, s, size);
    AddToneMap<float>("tovric", "ToneMap32", ToneMap32, s, size);
    AddImagePass<uint8>("tovric", "ProcessImage8", ProcessImage, s, size);
    // The same function serves all three depths; it is the template argument that changes what it
    // is given.
    AddImagePass<uint16>("tovric", "ProcessImage16", ProcessImage, s, size);
    AddImagePass<float>("tovric", "ProcessImage32", ProcessImage, s, size);
  });
}

void RegisterPellimarBenchmarks() {
  // Tovric's defaults come first so that both operators are also timed on equal settings.
  // Pellimar's own carry the name "pellimar-defaults", which keeps the benchmark names distinct.
  // Three settings at three sizes plus the gamma run give 10 calls, or 60 benchmarks.
  const std::vector<NamedSettings> settings = {TovricDefaultSettings(), PellimarDefaultSettings(),
                                               PellimarHalfSaturation()};
  ForSettingsAndSizes(settings, [](const NamedSettings& s, PhotoSize size) {
    AddToneMap<uint8>("pellimar", "PellimarToneMap8", PellimarToneMap8, s, size);
    AddToneMap<uint16>("pellimar", "PellimarToneMap16", PellimarToneMap16, s, size);
    AddToneMap<float>("pellimar", "PellimarToneMap32", PellimarToneMap32, s, size);
    AddImagePass<uint8>("pellimar", "PellimarProcessImage8", PellimarProcessImage, s, size);
    AddImagePass<uint16>("pellimar", "PellimarProcessImage16", PellimarProcessImage, s, size);
    AddImagePass<float>("pellimar", "PellimarProcessImage32", PellimarProcessImage, s, size);
  });
}
