// The benchmark program: Google Benchmark's usual options (for instance
// --benchmark_filter=tovric/ToneMap8), then a summary table and the goals.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "benchmark_groups.h"
#include "image_files.h"
#include "operator_kernels.h"
#include "summary_table.h"

// Large blocks normally come straight from the kernel and go back to it
// when freed, so every call of a contender that allocates its working
// memory would pay for faulting fresh pages in, a cost that swings with the
// machine's state from run to run. Kept in the heap instead, freed memory
// is reused warm by the next call, for the operators and the peers alike:
// the figures compare computation and memory traffic.
void KeepFreedMemory() {
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, INT32_MAX);
}

// --fresh_pages measures the other way, with the C library's usual
// policy; it is taken out before the benchmark library sees the options.
bool TakeFreshPagesOption(int& argc, char** argv) {
  bool found = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--fresh_pages") == 0) {
      found = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return found;
}

int main(int argc, char** argv) {
  // --write_images DIR: the photographs as host image files, nothing else.
  if (argc == 3 && std::strcmp(argv[1], "--write_images") == 0) {
    std::string error;
    if (WriteHostImages(argv[2], &error)) return 0;
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (!TakeFreshPagesOption(argc, argv)) KeepFreedMemory();
  RegisterPeerBenchmarks();
  RegisterTovricBenchmarks();
  RegisterPellimarBenchmarks();
  RegisterPreviewBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryCollector collector(isatty(STDOUT_FILENO) != 0);
  benchmark::RunSpecifiedBenchmarks(&collector);
  std::printf("\nTovric's kernels: %s\n", ActiveKernels().name);
  PrintSummaryTable(collector.Results(), stdout);
  PrintGoals(collector.Results(), stdout);
  benchmark::Shutdown();
  return 0;
}
