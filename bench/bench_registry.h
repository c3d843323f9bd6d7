// The benchmarks of the run, each with what the summary table needs to
// know about it, and the timing loop they share.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "heap_meter.h"
#include "synthetic_photo.h"

struct BenchInfo {
  std::string group;     // "tovric", "pellimar", "preview", "peer"
  std::string entry;     // "ToneMap8", "ProcessImage16", "Reinhard", ...
  std::string settings;  // "defaults", "radius1", "float", ...
  PhotoSize size;        // the photograph the call is given
  int64_t pixels;        // pixels the call works on (the preview's for previews)
};

// The photograph sizes of the run (synthetic_photo.h).
const std::vector<PhotoSize>& BenchSizes();

// group/entry/settings/WxH: the benchmark's name, unique in a run.
std::string BenchName(const BenchInfo& info);

// Registers a benchmark timed by its own clock (SetIterationTime), in
// milliseconds.
void RegisterBench(const BenchInfo& info, std::function<void(benchmark::State&)> body);

// The registered benchmarks in registration order; FindBench by name
// (NULL when unknown).
const std::vector<BenchInfo>& RegisteredBenches();
const BenchInfo* FindBench(const std::string& name);

// One benchmark's loop: prepare() (untimed: a fresh copy of the input, for
// operators that work in place), then call() (timed). One call before the
// loop warms up and is metered: its peak heap use per pixel is reported as
// the counter "heap_B_px". The fastest call is reported as "best_ns": on a
// shared machine the other calls carry other programs' noise.
template <typename Prepare, typename Call>
void TimeCalls(benchmark::State& state, int64_t pixels, Prepare prepare, Call call) {
  prepare();
  BeginHeapMeasurement();
  call();
  const double peak = double(PeakHeapSinceBegin());
  double best = HUGE_VAL;
  for (auto _ : state) {
    prepare();
    const auto start = std::chrono::steady_clock::now();
    call();
    const auto stop = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(stop - start).count();
    state.SetIterationTime(seconds);
    if (seconds < best) best = seconds;
  }
  state.counters["heap_B_px"] = peak / double(pixels);
  state.counters["best_ns"] = best * 1e9;
}
