#pragma once
// Side-by-side timings that share the machine fairly: the contenders run in
// turn (A, B, A, B, ...), so a slow spell of the machine falls on all of
// them alike, and each is then reported by Google Benchmark as repetitions
// of the times it took, with their min, median and max.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace bench {

struct Contender {
  QString name;
  // One timed run; returns its seconds, or a negative value when it failed.
  std::function<double()> run;
  std::vector<double> seconds;
};

// Seconds of a piece of work, for contenders that time all of their run.
inline double timed(const std::function<void()>& work) {
  QElapsedTimer clock;
  clock.start();
  work();
  return clock.nsecsElapsed() / 1e9;
}

// The number of rounds: --rounds=N among the arguments, else `fallback`.
inline int roundsArgument(int argc, char** argv, int fallback) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--rounds=", 9) == 0) return std::max(1, std::atoi(argv[i] + 9));
  return fallback;
}

// The min, median and max of a measure's rounds, as every bench prints
// them at its end; all -1 when there were none.
struct Spread {
  double min = -1, median = -1, max = -1;
};
inline Spread spreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {values.front(), median, values.back()};
}

// Prints how many times b's median a's median is.
inline void printRatioOfMedians(const Contender& a, const Contender& b) {
  std::printf("  ratio of the medians, %s / %s: %.2fx\n", qPrintable(a.name), qPrintable(b.name),
              spreadOf(a.seconds).median / spreadOf(b.seconds).median);
}

// Prints each contender's min, median and max in milliseconds, then the
// ratio of the first one's median to each other one's: how every bench
// closes, the contender under test first.
inline void printSpread(const Contender& contender) {
  const Spread s = spreadOf(contender.seconds);
  std::printf("  %-44s min %9.1f ms  median %9.1f ms  max %9.1f ms\n", qPrintable(contender.name), s.min * 1e3,
              s.median * 1e3, s.max * 1e3);
}
inline void printSpreads(const std::vector<Contender>& contenders) {
  for (const Contender& contender : contenders) printSpread(contender);
  for (size_t i = 1; i < contenders.size(); ++i) printRatioOfMedians(contenders[0], contenders[i]);
}

// One run in a fresh process: this bench (or `program`, another build of
// it) started again with `arguments`, which prints the figures of its run,
// blank-separated, on its last line of output. Empty (after a message with
// what the child said on stderr) when the child failed or printed something
// else.
inline QList<double> figuresInFreshChild(const QStringList& arguments, int timeoutMs = 300000,
                                         const QString& program = QString()) {
  QProcess child;
  child.start(program.isEmpty() ? QCoreApplication::applicationFilePath() : program, arguments);
  bool ok = child.waitForFinished(timeoutMs) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
  QList<double> figures;
  if (ok) {
    const QString lastLine = QString::fromUtf8(child.readAllStandardOutput()).trimmed().section(u'\n', -1);
    for (const QString& word : lastLine.split(u' ', Qt::SkipEmptyParts)) {
      bool isNumber = false;
      figures << word.toDouble(&isNumber);
      ok = ok && isNumber;
    }
  }
  if (ok && !figures.isEmpty()) return figures;
  std::fprintf(stderr, "the child %s failed: %s\n", qPrintable(arguments.join(u' ')),
               child.readAllStandardError().constData());
  return {};
}

// One timed run in a fresh process, which prints the seconds its run took;
// -1 when the child failed.
inline double secondsInFreshChild(const QStringList& arguments, int timeoutMs = 300000) {
  const QList<double> figures = figuresInFreshChild(arguments, timeoutMs);
  return figures.size() == 1 ? figures[0] : -1;
}

// Runs every contender `rounds` times in turn. False (after a message on
// stderr) when a run failed.
inline bool runAlternating(std::vector<Contender>& contenders, int rounds) {
  for (int round = 0; round < rounds; ++round) {
    for (Contender& contender : contenders) {
      const double seconds = contender.run();
      if (seconds < 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(contender.name));
        return false;
      }
      contender.seconds.push_back(seconds);
    }
  }
  return true;
}

// Registers each contender's times as repetitions of one benchmark, with
// the min, median and max among the aggregates; bytesPerRun > 0 adds the
// transfer rate.
inline void registerTimes(const std::vector<Contender>& contenders, qint64 bytesPerRun = 0) {
  for (const Contender& contender : contenders) {
    auto times = std::make_shared<std::vector<double>>(contender.seconds);
    auto next = std::make_shared<size_t>(0);
    const std::string name = contender.name.toStdString();
    benchmark::RegisterBenchmark(name.c_str(), [times, next, bytesPerRun](benchmark::State& state) {
      for (auto _ : state) state.SetIterationTime((*times)[(*next)++ % times->size()]);
      if (bytesPerRun > 0) state.SetBytesProcessed(state.iterations() * bytesPerRun);
    })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(static_cast<int>(contender.seconds.size()))
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
        ->ReportAggregatesOnly(true);
  }
}

}  // namespace bench
