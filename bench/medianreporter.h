#pragma once
// Shows the runs as usual and keeps each benchmark's median, for the
// comparisons the benchmarks print at their end.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

class MedianKeeper : public benchmark::ConsoleReporter {
public:
  std::map<std::string, double> medians;  // name -> ms
  void ReportRuns(const std::vector<Run>& reports) override {
    for (const Run& run : reports)
      if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        medians[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(reports);
  }
};

}  // namespace bench
