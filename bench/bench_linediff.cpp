// The archive compare beside `diff` on the same pair:
//
//   build/bench/bench_linediff [--rounds=N]
//
// Pairs, each a file and its edited copy:
// - "top and last": a 100,000-line script (unique state lines among
//   recurring braces and blank lines, as scripts have them), one line
//   inserted at the top and the last line changed;
// - "1,000 edits": the same script, every 100th line changed and every
//   250th removed;
// - "2 MB line" and "8 MB line": three lines, the middle one that long,
//   its last character changed;
// - "1,000 lines of 2 KB": the same 2 MB in lines, one changed;
// - "1,000,000 lines": the script ten times longer, top and last changed.
// Contenders, alternating:
// - compare window: the viewer's Compare, from reading both files to the
//   window shown with both panes filled, lined up and marked;
// - diffLines: the line diff alone, on lines already read;
// - diff: GNU diff on the same two files, from its start to its exit, its
//   output read to the end (the reference).
// Then, once per pair, the peak memory (RSS) of the window shown in a fresh
// process and of diff (as GNU time reports it), beside the two files' size
// and the peak of a fresh process that shows an empty window.
#include "alternating.h"

#include "filehistory/FileCompareWindow.h"
#include "filehistory/LineDiff.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

namespace {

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

QByteArray script(int lines) {
  QByteArray text;
  for (int i = 0; i < lines; ++i) text += scriptLine(i);
  return text;
}

QByteArray topAndLastChanged(const QByteArray& text) {
  const qsizetype lastLine = text.lastIndexOf('\n', text.size() - 2) + 1;
  return "// inserted at the top\n" + text.left(lastLine) + "// the last line, changed\n";
}

// Writes the pairs; false when the scratch folder cannot take them.
bool layOutPairs(const QTemporaryDir& scratch, QList<Pair>& pairs) {
  const auto add = [&](const QString& name, const QByteArray& master, const QByteArray& archived) {
    const QString stem = scratch.filePath(QString::number(pairs.size()));
    pairs.append({name, stem + QStringLiteral(".vxa"), stem + QStringLiteral(".archived")});
    return writeFile(pairs.back().master, master) && writeFile(pairs.back().archived, archived);
  };
  const QByteArray archived = script(100000);
  QByteArray scattered;
  for (int i = 0; i < 100000; ++i) {
    if (i % 250 == 0) continue;
    scattered += i % 100 == 0 ? "  // edited " + QByteArray::number(i) + "\n" : scriptLine(i);
  }
  const auto longLine = [](qsizetype bytes, char last) { return QByteArray(bytes - 1, 'x') + last; };
  QByteArray lines2k;
  for (int i = 0; i < 1000; ++i) lines2k += QByteArray::number(i).leftJustified(2047, 'x') + "\n";
  QByteArray lines2kChanged = lines2k;
  lines2kChanged[500 * 2048] = 'y';
  const QByteArray million = script(1000000);
  return add(QStringLiteral("top and last"), topAndLastChanged(archived), archived) &&
         add(QStringLiteral("1,000 edits"), scattered, archived) &&
         add(QStringLiteral("2 MB line"), "first\n" + longLine(2 << 20, 'a') + "\nlast\n",
             "first\n" + longLine(2 << 20, 'b') + "\nlast\n") &&
         add(QStringLiteral("8 MB line"), "first\n" + longLine(8 << 20, 'a') + "\nlast\n",
             "first\n" + longLine(8 << 20, 'b') + "\nlast\n") &&
         add(QStringLiteral("1,000 lines of 2 KB"), lines2kChanged, lines2k) &&
         add(QStringLiteral("1,000,000 lines"), topAndLastChanged(million), million);
}

// The process's peak memory so far (the high-water mark of its RSS, which
// starts afresh at its start, unlike getrusage's), in kilobytes.
long peakKilobytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}

// A fresh process's part: the window shown (or, with no paths, an empty
// window), then its peak memory printed.
int showWindowInChild(const QStringList& paths) {
  QWidget* window = paths.size() == 2 ? new vxa::frmArchiveCompare(paths[0], paths[1]) : new QWidget;
  window->show();
  QCoreApplication::processEvents();
  std::printf("%ld\n", peakKilobytes());
  delete window;
  return 0;
}

// diff's peak memory as GNU time reports it, in kilobytes; -1 without it.
double diffPeakKilobytes(const QString& diff, const Pair& pair) {
  QProcess run;
  run.setStandardOutputFile(QProcess::nullDevice());
  run.start(QStringLiteral("/usr/bin/time"), {QStringLiteral("-f"), QStringLiteral("%M"), diff, pair.master, pair.archived});
  if (!run.waitForFinished(-1) || run.exitStatus() != QProcess::NormalExit) return -1;
  bool ok = false;
  const double kilobytes = QString::fromUtf8(run.readAllStandardError()).trimmed().section(u'\n', -1).toDouble(&ok);
  return ok ? kilobytes : -1;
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
  const QString diff = QStandardPaths::findExecutable(QStringLiteral("diff"));
  const QStringList arguments = app.arguments().mid(1);
  if (!arguments.isEmpty() && arguments[0] == QStringLiteral("--window-child")) return showWindowInChild(arguments.mid(1));
  const int rounds = bench::roundsArgument(argc, argv, 9);
  QTemporaryDir scratch;
  QList<Pair> pairs;
  if (!scratch.isValid() || !layOutPairs(scratch, pairs)) {
    std::fprintf(stderr, "cannot write the files to compare\n");
    return 1;
  }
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
  std::printf("\n%d alternating rounds:\n", rounds);
  for (const bench::Contender& side : sides) bench::printSpread(side);
  if (diff.isEmpty()) return 0;
  for (size_t first = 0; first + 2 < sides.size(); first += 3) bench::printRatioOfMedians(sides[first], sides[first + 2]);
  std::printf("\npeak memory (RSS):\n");
  const QList<double> empty = bench::figuresInFreshChild({QStringLiteral("--window-child")});
  std::printf("  %-24s %8.1f MB\n", "an empty window", empty.value(0, -1) / 1024);
  for (const Pair& pair : pairs) {
    const double files = (QFileInfo(pair.master).size() + QFileInfo(pair.archived).size()) / 1048576.0;
    const QList<double> window = bench::figuresInFreshChild({QStringLiteral("--window-child"), pair.master, pair.archived});
    const double reference = diffPeakKilobytes(diff, pair);
    std::printf("  %-24s files %8.1f MB  compare window %8.1f MB  diff %8.1f MB\n", qPrintable(pair.name), files,
                window.value(0, -1) / 1024, reference / 1024);
  }
  return 0;
}
