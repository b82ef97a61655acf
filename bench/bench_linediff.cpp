// The archive compare of two 100,000-line files beside `diff` on the same
// pair:
//
//   build/bench/bench_linediff [--rounds=N]
//
// Two pairs, each a 100,000-line script (unique state lines among recurring
// braces and blank lines, as scripts have them) and its edited copy:
// - "top and last": one line inserted at the top and the last line changed;
// - "1,000 edits": every 100th line changed and every 250th removed.
// Contenders, alternating:
// - compare window: the viewer's Compare, from reading both files to the
//   window shown with both panes filled, lined up and marked;
// - diffLines: the line diff alone, on lines already read;
// - diff: GNU diff on the same two files, from its start to its exit, its
//   output read to the end (the reference).
#include "alternating.h"

#include "filehistory/FileCompareWindow.h"
#include "filehistory/LineDiff.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kLines = 100000;

QByteArray scriptLine(int i) {
  switch (i % 4) {
    case 0: return "}\n";
    case 1: return "\n";
    case 2: return "  State_" + QByteArray::number(i) + ": play prompt P" + QByteArray::number(i * 7) + " then goto S;\n";
    default: return "  if (Result == " + QByteArray::number(i % 97) + ") {\n";
  }
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

struct Pair {
  QString name, master, archived;
};

// Writes the pair; false when the scratch folder cannot take it.
bool layOutPairs(const QTemporaryDir& scratch, QList<Pair>& pairs) {
  QByteArray archived, topAndLast = "// inserted at the top\n", scattered;
  for (int i = 0; i < kLines; ++i) {
    const QByteArray line = scriptLine(i);
    archived += line;
    topAndLast += i == kLines - 1 ? QByteArray("// the last line, changed\n") : line;
    if (i % 250 == 0) continue;
    scattered += i % 100 == 0 ? "  // edited " + QByteArray::number(i) + "\n" : line;
  }
  pairs = {{QStringLiteral("top and last"), scratch.filePath(QStringLiteral("top.vxa")),
            scratch.filePath(QStringLiteral("archived"))},
           {QStringLiteral("1,000 edits"), scratch.filePath(QStringLiteral("scattered.vxa")),
            scratch.filePath(QStringLiteral("archived"))}};
  return writeFile(pairs[0].archived, archived) && writeFile(pairs[0].master, topAndLast) &&
         writeFile(pairs[1].master, scattered);
}

double compareWindowRound(const Pair& pair) {
  return bench::timed([&] {
    auto* window = new vxa::frmArchiveCompare(pair.master, pair.archived);
    window->show();
    QCoreApplication::processEvents();
    delete window;
  });
}

double diffLinesRound(const Pair& pair) {
  const QStringList master = vxa::compareLinesOf(pair.master), archived = vxa::compareLinesOf(pair.archived);
  int marked = 0;
  const double seconds = bench::timed([&] { marked = int(vxa::diffLines(master, archived).changedLeft.size()); });
  return marked > 0 ? seconds : -1;
}

double diffProgramRound(const QString& diff, const Pair& pair) {
  QProcess run;
  qint64 bytes = 0;
  const double seconds = bench::timed([&] {
    run.start(diff, {pair.master, pair.archived});
    while (run.state() != QProcess::NotRunning || run.bytesAvailable() > 0) {
      run.waitForReadyRead(100);
      bytes += run.readAllStandardOutput().size();
    }
  });
  // diff says 1 when the files differ.
  return run.exitStatus() == QProcess::NormalExit && run.exitCode() == 1 && bytes > 0 ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int rounds = bench::roundsArgument(argc, argv, 9);
  QTemporaryDir scratch;
  QList<Pair> pairs;
  if (!scratch.isValid() || !layOutPairs(scratch, pairs)) {
    std::fprintf(stderr, "cannot write the files to compare\n");
    return 1;
  }
  const QString diff = QStandardPaths::findExecutable(QStringLiteral("diff"));
  std::vector<bench::Contender> sides;
  for (const Pair& pair : pairs) {
    sides.push_back({QStringLiteral("compare window, ") + pair.name, [pair] { return compareWindowRound(pair); }, {}});
    sides.push_back({QStringLiteral("diffLines, ") + pair.name, [pair] { return diffLinesRound(pair); }, {}});
    if (!diff.isEmpty())
      sides.push_back({QStringLiteral("diff, ") + pair.name, [diff, pair] { return diffProgramRound(diff, pair); }, {}});
  }
  if (diff.isEmpty()) std::printf("diff: skipped, there is no diff on the PATH\n");
  if (!bench::runAlternating(sides, rounds)) return 1;
  bench::registerTimes(sides);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%d alternating rounds on two %d-line pairs:\n", rounds, kLines);
  for (const bench::Contender& side : sides) bench::printSpread(side);
  if (!diff.isEmpty())
    for (size_t first = 0; first + 2 < sides.size(); first += 3) bench::printRatioOfMedians(sides[first], sides[first + 2]);
  return 0;
}
