/*
 * Keeps the run's benchmarks in a vector, in registration order, and a map from each built name to
 * a position in it. Registration fills both and passes the body to Google Benchmark under that
 * same name, so a name alone leads back to its record.
 */
#include "bench_registry.h"

#include <map>

namespace {

std::vector<BenchInfo>& Benches() {
  static std::vector<BenchInfo> benches;
  return benches;
}

std::map<std::string, size_t>& Index() {
  static std::map<std::string, size_t> index;
  return index;
}

}  // namespace

const std::vector<PhotoSize>& BenchSizes() {
  static const std::vector<PhotoSize> sizes = {kSmall, kFullSizeLimit, kCamera};
  return sizes;
}

std::string BenchName(const BenchInfo& info) {
  return info.group + "/" + info.entry + "/" + info.settings + "/" +
         std::to_string(info.size.width) + "x" + std::to_string(info.size.height);
}

void RegisterBench(const BenchInfo& info, std::function<void(benchmark::State&)> body) {
  const std::string name = BenchName(info);
  // The size is read before the push, so it is the new record's position: 0 for the first.
  Index()[name] = Benches().size();
  Benches().push_back(info);
  benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State& state) { body(state); })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

const std::vector<BenchInfo>& RegisteredBenches() { return Benches(); }

// The pointer goes into the vector, so a later RegisterBench may leave it dangling when the vector
// grows.
const BenchInfo* FindBench(const std::string& name) {
  const auto it = Index().find(name);
  return it == Index().end() ? nullptr : &Benches()[it->second];
}
