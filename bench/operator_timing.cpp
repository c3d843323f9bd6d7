// The operators' entry points timed without the benchmark library, for the
// i686 build under Wine: the code of the plug-in DLLs (the same objects,
// the same compiler flags) on the same synthetic photographs and settings
// as the native benchmarks, so that wine_timing.sh can set the two side by
// side. Prints one line per entry: name, nanoseconds per pixel, pixels.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench_settings.h"
#include "image_pass.h"
#include "local_tone_map.h"
#include "pellimar_image_pass.h"
#include "pellimar_tone_map.h"
#include "plugin_globals.h"
#include "preview_host.h"
#include "preview_pixels.h"
#include "preview_process.h"
#include "synthetic_photo.h"

namespace {

// The fastest of `runs` calls on fresh copies of the photograph.
template <typename Sample>
double FastestCall(const std::vector<Sample>& photo, int runs,
                   const std::function<void(Sample*)>& call) {
  std::vector<Sample> work(photo.size());
  double best = 1e300;
  for (int r = 0; r < runs; ++r) {
    work = photo;
    const auto start = std::chrono::steady_clock::now();
    call(work.data());
    const auto stop = std::chrono::steady_clock::now();
    const double ns = std::chrono::duration<double, std::nano>(stop - start).count();
    if (ns < best) best = ns;
  }
  return best;
}

template <typename Sample>
void TimeImagePass(const char* group, const char* entry, OSErr (*pass)(void*, const VRect*, int32),
                   int16 depth, const NamedSettings& settings, PhotoSize size, int runs) {
  const std::vector<Sample>& photo = PhotoOf<Sample>(PhotosOfSize(size));
  UseSettings(settings.record, depth);
  const VRect rect{0, 0, size.height, size.width};
  const int32 rowBytes = int32(size.width * 3 * sizeof(Sample));
  const double ns = FastestCall<Sample>(photo, runs, [&](Sample* image) { pass(image, &rect, rowBytes); });
  std::printf("%s/%s%d/%s/%dx%d %.3f %lld\n", group, entry, depth, settings.name.c_str(),
              size.width, size.height, ns / double(size.Pixels()), (long long)size.Pixels());
  std::fflush(stdout);
}

// The dialog's preview refresh of the camera frame at its fitted divisor:
// nanoseconds per preview pixel, as the native benchmark reports it.
void TimeRefresh(const char* entry, int16 depth, const NamedSettings& settings,
                 const PreviewOperators& operators, int runs) {
  const PreviewHost host(PhotosOfSize(kCamera), depth, settings.record);
  double best = 1e300;
  for (int r = 0; r < runs + 2; ++r) {
    const auto start = std::chrono::steady_clock::now();
    LoadPreviewPixels();
    ProcessPreviewWith(operators);
    const auto stop = std::chrono::steady_clock::now();
    const double ns = std::chrono::duration<double, std::nano>(stop - start).count();
    if (ns < best) best = ns;
  }
  const long long pixels = (long long)host.Width() * host.Height();
  std::printf("preview/%s%d/%s/%dx%d %.3f %lld\n", entry, depth, settings.name.c_str(),
              kCamera.width, kCamera.height, best / double(pixels), pixels);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
  const PhotoSize sizes[] = {kFullSizeLimit, kCamera};
  for (const PhotoSize size : sizes) {
    for (const NamedSettings& s : {TovricDefaultSettings(), TovricRadiusOne(), TovricGamma22()}) {
      TimeImagePass<uint8>("tovric", "ProcessImage", ProcessImage, 8, s, size, runs);
      TimeImagePass<uint16>("tovric", "ProcessImage", ProcessImage, 16, s, size, runs);
      TimeImagePass<float>("tovric", "ProcessImage", ProcessImage, 32, s, size, runs);
    }
    for (const NamedSettings& s : {PellimarDefaultSettings(), PellimarHalfSaturation()}) {
      TimeImagePass<uint8>("pellimar", "PellimarProcessImage", PellimarProcessImage, 8, s, size, runs);
      TimeImagePass<uint16>("pellimar", "PellimarProcessImage", PellimarProcessImage, 16, s, size, runs);
      TimeImagePass<float>("pellimar", "PellimarProcessImage", PellimarProcessImage, 32, s, size, runs);
    }
  }
  const PreviewOperators tovric = {ToneMap8, ToneMap32};
  const PreviewOperators pellimar = {PellimarToneMap8, PellimarToneMap32};
  for (const int16 depth : {int16(8), int16(16), int16(32)}) {
    TimeRefresh("ProcessPreview", depth, TovricDefaultSettings(), tovric, runs);
    TimeRefresh("PellimarProcessPreview", depth, PellimarDefaultSettings(), pellimar, runs);
  }
  return 0;
}
