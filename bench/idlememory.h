#pragma once
// Idle memory after an open and after recompiles, each figure from a fresh
// process: the bench starts itself as a child, empty or loaded, and reads
// the resident KiB the child prints. Empty and loaded children alternate,
// round after round; the difference over the states gives KiB a state,
// min / median / max, beside the goal of at most 1 KiB a state after any
// number of recompiles.
#include "alternating.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {

// The recompiles after which a loaded child prints its figure.
constexpr int kRecompilesShown[] = {1, 3, 10};

// The process's resident memory in KiB.
inline long residentKiB() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// The machine's load averages, printed beside each figure.
inline std::string loadAverage() {
  QFile file(QStringLiteral("/proc/loadavg"));
  if (!file.open(QIODevice::ReadOnly)) return "?";
  const QList<QByteArray> fields = file.readAll().split(' ');
  return fields.size() >= 3 ? (fields[0] + " " + fields[1] + " " + fields[2]).toStdString() : "?";
}

// The child's side, empty: prints its figure.
inline void printEmptyFigure() {
  std::printf("empty %ld\n", residentKiB());
  std::fflush(stdout);
}

// The child's side, loaded (the open done): prints the figure after the
// open, then recompiles as often as the figures ask (each `recompile` ends
// idle) and prints the figure after each of kRecompilesShown, then the
// state list's rows.
inline void printRecompileFigures(const std::function<void()>& recompile, const std::function<int()>& rows) {
  std::printf("first %ld", residentKiB());
  for (int done = 1; done <= kRecompilesShown[std::size(kRecompilesShown) - 1]; ++done) {
    recompile();
    if (std::find(std::begin(kRecompilesShown), std::end(kRecompilesShown), done) != std::end(kRecompilesShown))
      std::printf(" recompile%d %ld", done, residentKiB());
  }
  std::printf(" rows %d\n", rows());
  std::fflush(stdout);
}

// The numbers a child (this program with the arguments) printed after each
// of the words, or none when it failed.
inline std::vector<long> childFigures(const QStringList& arguments, const std::vector<std::string>& words) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(), arguments);
  if (!child.waitForFinished(900000) || child.exitCode() != 0) return {};
  const QList<QByteArray> fields = child.readAllStandardOutput().simplified().split(' ');
  std::vector<long> figures;
  for (const std::string& word : words) {
    const qsizetype at = fields.indexOf(QByteArray::fromStdString(word));
    if (at < 0 || at + 1 >= fields.size()) return {};
    figures.push_back(fields[at + 1].toLong());
  }
  return figures;
}

// Runs the rounds of empty and loaded children and prints the figures
// under `heading` (which names what the children hold); false (after a
// message) when a child failed or did not list every state.
inline bool measureIdleMemory(const QStringList& emptyChild, const QStringList& loadedChild, int states, int rounds,
                              const char* heading, const char* afterOpen) {
  std::vector<std::string> words{"first"};
  for (const int recompile : kRecompilesShown) words.push_back("recompile" + std::to_string(recompile));
  words.push_back("rows");
  std::vector<double> empty;
  std::vector<std::vector<double>> perState(words.size() - 1);
  for (int round = 0; round < rounds; ++round) {
    const std::vector<long> none = childFigures(emptyChild, {"empty"});
    const std::vector<long> loaded = childFigures(loadedChild, words);
    if (none.empty() || loaded.empty() || loaded.back() < states + 1) {
      std::fprintf(stderr, "idle memory: a measuring process failed\n");
      return false;
    }
    empty.push_back(double(none[0]));
    for (size_t i = 0; i < perState.size(); ++i) perState[i].push_back(double(loaded[i] - none[0]) / states);
  }
  const Spread e = spreadOf(empty);
  std::printf("idle memory, %d states, %s;\n%d alternating rounds of fresh processes, empty and loaded in turn "
              "(load average %s):\n",
              states, heading, rounds, loadAverage().c_str());
  std::printf("  %-26s %8.0f %8.0f %8.0f KiB (min / median / max)\n", "empty window:", e.min, e.median, e.max);
  for (size_t i = 0; i < perState.size(); ++i) {
    const Spread s = spreadOf(perState[i]);
    const int recompiles = i == 0 ? 0 : kRecompilesShown[i - 1];
    const std::string label = i == 0 ? std::string(afterOpen)
                                     : "after " + std::to_string(recompiles) + (recompiles > 1 ? " recompiles" : " recompile");
    std::printf("  %-26s %8.2f %8.2f %8.2f KiB a state above the empty window (goal <= 1.00)\n", label.c_str(), s.min,
                s.median, s.max);
  }
  std::printf("\n");
  return true;
}

}  // namespace bench
