// A run of a short phrase as the tester makes it: the program loaded (the
// tester's constants and one phrase), the script object added, the phrase
// run, its one line logged through the host. Three ways, each the first run
// of a fresh process, in alternating rounds:
//   runner, fresh child  = the phrase runner started, loaded and run (a
//                          tester's first run, or the first after a stop)
//   runner, kept alive   = the program loaded again and run in a runner
//                          that already ran once (every later run)
//   in process (before)  = the engine inside the IDE's own process
// And a bound: a phrase that logs a line of 52,428,800 characters, run in a
// fresh runner whose answers go to the tester's output pane (offscreen):
// the run's time, the longest the IDE's process went without answering its
// events, and the peak memory of both processes.
// Usage: bench_phraserun [--rounds=N]
#include "alternating.h"

#include "phrasetester/PhraseTesterHost.h"
#include "phrasetester/TesterOutputPane.h"
#include "phrasetester/classMyExts.h"
#include "platform/childscriptengine.h"
#include "platform/scriptengine.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QTextEdit>
#include <QTimer>

#include <map>
#include <sys/resource.h>

namespace {

using namespace vxa;
using namespace vxa::phrasetester;

const char* kFresh = "--fresh-child";
const char* kKept = "--kept-child";
const char* kInProcess = "--in-process";
const char* kInProcessSecond = "--in-process-second";
const char* kHugeLine = "--huge-line";

void load(ScriptEngine& engine) {
  engine.reset();
  engine.addCode(QStringLiteral("promptDir = \"/opt/quarnel/Sombreline/share/prompts/ENU/PCM/\";"));
  static const char* const kTypes[] = {"USER", "CONTACT", "DL", "PL", "LOCATION", "CH", "RULESET", "IH"};
  for (int i = 0; i < 8; ++i) engine.addCode(QStringLiteral("COPI_TYPE_%1 = %2;").arg(kTypes[i]).arg(i));
  engine.addFunction(QStringLiteral("function Hello()\r\n{\r\n  var n = 0;\r\n  for (var i = 0; i < 100; ++i) n += i;\r\n"
                                    "  myLog('hello ' + n, 16711680);\r\n}"),
                     QStringLiteral("/p.ps"), 3);
}

// The host of the in-process engine: only the output pane is used.
class Host : public PhraseTesterHost {
public:
  explicit Host(ScriptEngine& engine) : engine_(engine) {}
  QStringList lines;
  void writeOutput(const QString& text, qint64) override { lines << text; }
  void queueWave(const QueuedWave&) override {}
  PropertyStore& bag() override { std::abort(); }
  ScriptEngine& engine() override { return engine_; }
  bool responseTestMode() const override { return false; }
  QString language() const override { return QStringLiteral("ENU"); }
  QString fetchPrompt(const QString&, QString*) override { return {}; }
  bool remoteFileExists(const QString&) override { return false; }
  QString promptWording(const QString&) override { return {}; }
  QDateTime askDate(const QString&) override { return {}; }
  QString programFolder() const override { return QDir::tempPath(); }
  bool renderSpeech(const QString&, const QString&) override { return false; }

private:
  ScriptEngine& engine_;
};

int runnerRun(bool keptAlive) {
  QStringList lines;
  ChildScriptEngine engine(
      phraseRunnerProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")),
      [&](const QString& method, const QVariantList& arguments) {
        if (method == QLatin1String("writeOutput")) lines << arguments.value(0).toString();
        return QVariant();
      },
      [] { return QVariant(); });
  auto once = [&] {
    load(engine);
    engine.addHostObject(QStringLiteral("Blah"));
    engine.run(QStringLiteral("Hello"));
  };
  if (keptAlive) once();
  const double seconds = bench::timed(once);
  if (lines.value(lines.size() - 1) != QLatin1String("hello 4950")) return 1;
  std::printf("%.9f\n", seconds);
  return 0;
}

// Peak resident memory in KiB: this process's, or another's while it runs.
long peakKibibytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}
long peakKibibytesOf(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return -1;
}

// Prints the seconds of the run, the longest pause of the event loop in
// seconds, and the peak memory of the runner and of this process in KiB.
int hugeLineRun() {
  QTextEdit edit;
  edit.resize(800, 400);
  edit.show();
  TesterOutputPane pane(edit);
  ChildScriptEngine engine(
      phraseRunnerProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")),
      [&](const QString& method, const QVariantList& arguments) {
        if (method == QLatin1String("writeOutput")) pane.append(arguments.value(0).toString(), Qt::black);
        return QVariant();
      },
      [] { return QVariant(); });
  // The event loop's turns, as a user would feel them.
  QElapsedTimer sinceTurn;
  qint64 longestPause = 0;
  QTimer turns;
  QObject::connect(&turns, &QTimer::timeout, [&] {
    longestPause = std::max(longestPause, sinceTurn.restart());
  });
  long runnerPeak = -1;
  const double seconds = bench::timed([&] {
    engine.reset();
    engine.addFunction(QStringLiteral("function Huge() { myLog('x'.repeat(52428800)); }"));
    engine.addHostObject(QStringLiteral("Blah"));
    sinceTurn.start();
    turns.start(10);
    engine.run(QStringLiteral("Huge"));
    turns.stop();
    longestPause = std::max(longestPause, sinceTurn.elapsed());
  });
  runnerPeak = peakKibibytesOf(engine.childProcessId());
  if (!edit.toPlainText().endsWith(QStringLiteral(" more characters not shown]\n")) || runnerPeak < 0) return 1;
  std::printf("%.9f %.9f %ld %ld\n", seconds, longestPause / 1e3, runnerPeak, peakKibibytes());
  return 0;
}

// The bound row's other figures, by what they measure.
std::map<QString, std::vector<double>>& boundFigures() {
  static std::map<QString, std::vector<double>> figures;
  return figures;
}

double hugeLineInFreshChild() {
  const QList<double> figures = bench::figuresInFreshChild({kHugeLine});
  if (figures.size() != 4) return -1;
  boundFigures()["longest pause of the IDE (ms)"].push_back(figures[1] * 1e3);
  boundFigures()["peak memory of the runner (MiB)"].push_back(figures[2] / 1024);
  boundFigures()["peak memory of the IDE (MiB)"].push_back(figures[3] / 1024);
  return figures[0];
}

// The engine inside the IDE's process: its first run times the engine's
// making too, as the runner's fresh child does; a second run is timed as the
// kept runner's is, after an untimed first.
int inProcessRun(bool second) {
  QStringList* lines = nullptr;
  auto once = [&] {
    static InProcessScriptEngine engine;
    static Host host(engine);
    static classMyExts exts(host);
    host.lines.clear();
    load(engine);
    engine.addObject(QStringLiteral("Blah"), &exts, true);
    engine.run(QStringLiteral("Hello"));
    lines = &host.lines;
  };
  if (second) once();
  const double seconds = bench::timed(once);
  if (!lines || lines->value(0) != QLatin1String("hello 4950")) return 1;
  std::printf("%.9f\n", seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], kHugeLine) != 0) continue;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return hugeLineRun();
  }
  QCoreApplication app(argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], kFresh) == 0) return runnerRun(false);
    if (std::strcmp(argv[i], kKept) == 0) return runnerRun(true);
    if (std::strcmp(argv[i], kInProcess) == 0) return inProcessRun(false);
    if (std::strcmp(argv[i], kInProcessSecond) == 0) return inProcessRun(true);
  }
  const int rounds = bench::roundsArgument(argc, argv, 15);
  // Cold sides first, then warm ones; each pair is compared alike.
  std::vector<bench::Contender> sides = {
      {"cold: runner, fresh child", [] { return bench::secondsInFreshChild({kFresh}); }, {}},
      {"cold: in process, first run", [] { return bench::secondsInFreshChild({kInProcess}); }, {}},
      {"warm: runner, kept alive", [] { return bench::secondsInFreshChild({kKept}); }, {}},
      {"warm: in process, second run", [] { return bench::secondsInFreshChild({kInProcessSecond}); }, {}},
  };
  std::vector<bench::Contender> bound = {{"bound: a 52,428,800-character line logged", hugeLineInFreshChild, {}}};
  for (int round = 0; round < rounds; ++round)
    if (!bench::runAlternating(sides, 1) || !bench::runAlternating(bound, 1)) return 1;
  std::printf("\n%d alternating rounds, each timed in a fresh process: load a short phrase's program, run it\n",
              rounds);
  for (const bench::Contender& side : sides) bench::printSpread(side);
  bench::printRatioOfMedians(sides[0], sides[1]);
  bench::printRatioOfMedians(sides[2], sides[3]);
  std::printf("\nbound, in the same rounds: a fresh runner logs one line of 52,428,800 characters to the tester's pane\n");
  bench::printSpreads(bound);
  for (const auto& [measure, values] : boundFigures()) {
    const bench::Spread s = bench::spreadOf(values);
    std::printf("  %-44s min %9.1f     median %9.1f     max %9.1f\n", qPrintable(measure), s.min, s.median, s.max);
  }
  bench::registerTimes(sides);
  bench::registerTimes(bound);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
