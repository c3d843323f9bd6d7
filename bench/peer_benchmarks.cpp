// The peers the operators are measured against, on the same photographs as
// float RGB: OpenCV's global Reinhard and Drago tone maps on one thread,
// and what merely streaming four float working planes through memory costs.
#include <opencv2/core.hpp>
#include <opencv2/photo.hpp>

#include <vector>

#include "bench_registry.h"
#include "benchmark_groups.h"

namespace {

void TimeTonemap(benchmark::State& state, PhotoSize size, cv::Ptr<cv::Tonemap> tonemap) {
  cv::setNumThreads(1);
  const std::vector<float>& photo = PhotosOfSize(size).hdr;
  // OpenCV reads the source and writes a separate result; the source is
  // never changed, so it needs no fresh copy.
  const cv::Mat source(size.height, size.width, CV_32FC3, const_cast<float*>(photo.data()));
  cv::Mat result;
  TimeCalls(
      state, size.Pixels(), [] {}, [&] { tonemap->process(source, result); });
}

// Four planes of the image's size, each read once and written once, in one
// loop as a fused pass would: the floor for any operator that keeps four
// float planes and must touch each of them at least once.
void TimeStreaming(benchmark::State& state, PhotoSize size) {
  const size_t n = size_t(size.Pixels());
  std::vector<float> planes[4];
  for (auto& plane : planes) plane.assign(n, 0.5f);
  float* p0 = planes[0].data();
  float* p1 = planes[1].data();
  float* p2 = planes[2].data();
  float* p3 = planes[3].data();
  TimeCalls(
      state, size.Pixels(), [] {},
      [&] {
        for (size_t i = 0; i < n; ++i) {
          p0[i] = p0[i] * 0.5f + 0.25f;
          p1[i] = p1[i] * 0.5f + 0.25f;
          p2[i] = p2[i] * 0.5f + 0.25f;
          p3[i] = p3[i] * 0.5f + 0.25f;
        }
        benchmark::ClobberMemory();
      });
}

}  // namespace

void RegisterPeerBenchmarks() {
  for (const PhotoSize& size : BenchSizes()) {
    RegisterBench({"peer", "Reinhard", "float", size, size.Pixels()},
                  [size](benchmark::State& state) {
                    TimeTonemap(state, size, cv::createTonemapReinhard());
                  });
    RegisterBench({"peer", "Drago", "float", size, size.Pixels()},
                  [size](benchmark::State& state) {
                    TimeTonemap(state, size, cv::createTonemapDrago());
                  });
    RegisterBench({"peer", "Stream4", "float", size, size.Pixels()},
                  [size](benchmark::State& state) { TimeStreaming(state, size); });
  }
}
