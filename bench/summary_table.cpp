/*
 * Turns finished benchmark runs into a printed table and a list of goals marked met or missed.
 * ReportRuns keeps one Measured per benchmark name; both printers then walk RegisteredBenches()
 * and rebuild that name with BenchName to find the figures, so registration order sets the output
 * order. Entries without a result are skipped. NaN stands for a comparison that could not be made:
 * the table shows a dash for it and a goal counts as missed. The printers see just what ReportRuns
 * has stored before they are called.
 */
#include "summary_table.h"

#include <cmath>
#include <vector>

#include "bench_registry.h"

namespace {

std::string SizeText(PhotoSize s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// The pointer leads into the map itself, so it is good while that element lives; null means the
// name has no result.
const Measured* Lookup(const std::map<std::string, Measured>& results, const std::string& name) {
  const auto it = results.find(name);
  return it == results.end() ? nullptr : &it->second;
}

const Measured* LookupBench(const std::map<std::string, Measured>& results, const BenchInfo& b) {
  return Lookup(results, BenchName(b));
}

// Divides by the entry's registered pixel count, which need not equal the area of b.size (see
// samePhoto in PrintSummaryTable).
double NsPerPixel(const Measured& m, const BenchInfo& b) { return m.nsPerCall / double(b.pixels); }

// The peer's time per pixel on the same photograph, or NaN when it did not run.
double PeerNsPerPixel(const std::map<std::string, Measured>& results, const char* peer,
                      PhotoSize size) {
  // Rebuilds the peer's registry entry to get its name. Group and settings must match what the
  // peer was registered with, or the lookup finds nothing and the ratio becomes NaN.
  const BenchInfo info{"peer", peer, "float", size, size.Pixels()};
  const Measured* m = LookupBench(results, info);
  return m ? NsPerPixel(*m, info) : NAN;
}

void PrintRatio(FILE* out, double ratio) {
  if (std::isnan(ratio)) {
    std::fprintf(out, " %9s", "-");
  } else {
    std::fprintf(out, " %9.3f", ratio);
  }
}

// One goal: a figure against its limit.
struct Goal {
  std::string what;
  double measured;
  double limit;
  bool atMost;  // measured <= limit; otherwise measured within 1 +- limit
};

bool Met(const Goal& g) {
  // A goal whose comparison did not run is missed, not passed over.
  if (std::isnan(g.measured)) return false;
  // With a limit of 0.2 the second form accepts ratios from about 0.8 to 1.2, so being much faster
  // also misses.
  return g.atMost ? g.measured <= g.limit : std::fabs(g.measured - 1.0) <= g.limit;
}

std::string LimitText(const Goal& g) {
  char text[32];
  std::snprintf(text, sizeof text, g.atMost ? "<= %.2f" : "1 +- %.2f", g.limit);
  return text;
}

bool Is(PhotoSize a, PhotoSize b) { return a.width == b.width && a.height == b.height; }

using Results = std::map<std::string, Measured>;

// The same entry and settings on another photograph.
const Measured* AtSize(const Results& results, BenchInfo info, PhotoSize size) {
  // info is a copy, so the registered entry keeps its own size.
  info.size = size;
  info.pixels = size.Pixels();
  return LookupBench(results, info);
}

std::string Label(const BenchInfo& b) { return b.entry + " " + b.settings + " " + SizeText(b.size); }

// Tovric: against Reinhard at the full-size limit (0.5 at the defaults,
// 2.0 at radius 1), the heap per pixel, and the half-size path of the
// camera frame against the full-size path on the same pixels.
void TovricGoals(const Results& results, const BenchInfo& b, const Measured& m,
                 std::vector<Goal>& goals) {
  const double ns = NsPerPixel(m, b);
  // The full-size limit and the camera frame are different sizes, so one entry reaches at most one
  // of the two blocks.
  if (Is(b.size, kFullSizeLimit)) {
    const double reinhard = PeerNsPerPixel(results, "Reinhard", b.size);
    if (b.settings == "defaults") goals.push_back({Label(b) + " / Reinhard", ns / reinhard, 0.5, true});
    if (b.settings == "radius1") goals.push_back({Label(b) + " / Reinhard", ns / reinhard, 2.0, true});
    goals.push_back({Label(b) + " heap B/px", m.heapBytesPerPixel, 24.0, true});
  }
  const std::string pass = "ProcessImage";
  if (Is(b.size, kCamera) && b.entry.compare(0, pass.size(), pass) == 0) {
    BenchInfo direct = b;
    // Swaps the prefix and keeps the rest, so an entry ProcessImage16 would be compared with
    // ToneMap16.
    direct.entry = "ToneMap" + b.entry.substr(pass.size());
    const Measured* d = LookupBench(results, direct);
    // Times per call can be divided directly because direct keeps b's size and pixel count.
    goals.push_back({Label(b) + " / " + direct.entry, d ? m.nsPerCall / d->nsPerCall : NAN, 0.3, true});
  }
}

// Pellimar: against Drago at the full-size limit, and no heap beyond its
// tables (the 16-bit gamma table is 64 KiB, the curve's 512 KiB).
void PellimarGoals(const Results& results, const BenchInfo& b, const Measured& m,
                   std::vector<Goal>& goals) {
  if (!Is(b.size, kFullSizeLimit)) return;
  goals.push_back({Label(b) + " / Drago", NsPerPixel(m, b) / PeerNsPerPixel(results, "Drago", b.size),
                   0.25, true});
  // Turns the per-pixel figure back into a total: at 2047 x 2047 pixels, 640 KiB is only about
  // 0.16 bytes per pixel.
  goals.push_back({Label(b) + " heap KiB (tables)", m.heapBytesPerPixel * double(b.pixels) / 1024.0,
                   640.0, true});
}

// Flat cost per pixel from the small photograph to the full-size limit.
void FlatnessGoal(const Results& results, const BenchInfo& b, const Measured& m,
                  std::vector<Goal>& goals) {
  if (!Is(b.size, kFullSizeLimit)) return;
  const Measured* small = AtSize(results, b, kSmall);
  // Without the small run no goal is added, unlike a missing peer, which leaves a missed one.
  if (!small) return;
  // For example, 10 ns per pixel here against 8 on the small photograph gives 1.25, outside 1 +-
  // 0.2.
  const double ratio = NsPerPixel(m, b) / (small->nsPerCall / double(kSmall.Pixels()));
  goals.push_back({Label(b) + " ns/px / " + SizeText(kSmall), ratio, 0.2, false});
}

void CollectGoals(const Results& results, std::vector<Goal>& goals) {
  for (const BenchInfo& b : RegisteredBenches()) {
    const Measured* m = LookupBench(results, b);
    if (!m) continue;
    if (b.group == "tovric") TovricGoals(results, b, *m, goals);
    if (b.group == "pellimar") PellimarGoals(results, b, *m, goals);
    if (b.group == "tovric" || b.group == "pellimar") FlatnessGoal(results, b, *m, goals);
    if (b.group == "preview") goals.push_back({Label(b) + " refresh ms", m->nsPerCall * 1e-6, 20.0, true});
  }
}

}  // namespace

void SummaryCollector::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    // Aggregates such as mean and median are left out, as are failed runs.
    if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
    Measured m;
    // The adjusted time is in the run's own unit and the multiplier is units per second: 2.5 ms
    // gives 2.5 * 1e9 / 1e3 = 2,500,000 ns.
    m.nsPerCall = run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    const auto best = run.counters.find("best_ns");
    // A benchmark that reports its own best_ns overrides the library's average.
    if (best != run.counters.end()) m.nsPerCall = best->second.value;
    const auto heap = run.counters.find("heap_B_px");
    if (heap != run.counters.end()) m.heapBytesPerPixel = heap->second.value;
    // Repetitions of one benchmark: the fastest stands.
    const auto known = results_.find(run.run_name.function_name);
    if (known == results_.end() || m.nsPerCall < known->second.nsPerCall) {
      // Replaces the whole record, so the heap figure comes from the fastest repetition too.
      results_[run.run_name.function_name] = m;
    }
  }
  ConsoleReporter::ReportRuns(runs);
}

void PrintSummaryTable(const std::map<std::string, Measured>& results, FILE* out) {
  std::fprintf(out, "\n%-24s %-18s %-10s %7s %10s %9s %9s %9s %9s %9s\n", "entry", "settings",
               "image", "pixels", "ms/call", "ns/px", "/Reinhard", "/Drago", "/Stream4",
               "heap B/px");
  std::string group;
  for (const BenchInfo& b : RegisteredBenches()) {
    const Measured* m = LookupBench(results, b);
    if (!m) continue;
    // Headings follow changes of group, so a group registered in two separate stretches gets two.
    if (b.group != group) {
      std::fprintf(out, "-- %s\n", b.group.c_str());
      group = b.group;
    }
    const double ns = NsPerPixel(*m, b);
    // Peer ratios need equal pixel counts; otherwise the three columns show dashes.
    const bool samePhoto = b.pixels == b.size.Pixels();
    std::fprintf(out, "%-24s %-18s %-10s %6.2fM %10.3f %9.2f", b.entry.c_str(), b.settings.c_str(),
                 SizeText(b.size).c_str(), double(b.pixels) * 1e-6, m->nsPerCall * 1e-6, ns);
    for (const char* peer : {"Reinhard", "Drago", "Stream4"}) {
      PrintRatio(out, samePhoto ? ns / PeerNsPerPixel(results, peer, b.size) : NAN);
    }
    std::fprintf(out, " %9.2f\n", m->heapBytesPerPixel);
  }
}

void PrintGoals(const std::map<std::string, Measured>& results, FILE* out) {
  std::vector<Goal> goals;
  CollectGoals(results, goals);
  if (goals.empty()) return;
  std::fprintf(out, "\n%-60s %10s  %-12s\n", "goal", "measured", "limit");
  int missed = 0;
  for (const Goal& g : goals) {
    const bool met = Met(g);
    missed += met ? 0 : 1;
    std::fprintf(out, "%-60s %10.3f  %-12s %s\n", g.what.c_str(), g.measured, LimitText(g).c_str(),
                 met ? "met" : "MISSED");
  }
  std::fprintf(out, "%d of %zu goals missed\n", missed, goals.size());
}
