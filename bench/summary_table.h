// The run's summary: every benchmark's time per call and per pixel, its
// ratios to the peers on the same photograph, its peak heap use per pixel,
// and the speed and memory goals checked against those figures.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

struct Measured {
  double nsPerCall = 0;
  double heapBytesPerPixel = 0;
};

// Shows the usual console report while it keeps the figures of each run.
class SummaryCollector : public benchmark::ConsoleReporter {
 public:
  // Coloured only on a terminal.
  explicit SummaryCollector(bool colour)
      : ConsoleReporter(colour ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override;
  const std::map<std::string, Measured>& Results() const { return results_; }

 private:
  std::map<std::string, Measured> results_;
};

void PrintSummaryTable(const std::map<std::string, Measured>& results, FILE* out);
void PrintGoals(const std::map<std::string, Measured>& results, FILE* out);
