// A run of a short phrase as the tester makes it: the program loaded (the
// tester's constants and one phrase), the script object added, the phrase
// run, its one line logged through the host. Three ways, each the first run
// of a fresh process, in alternating rounds:
//   runner, fresh child  = the phrase runner started, loaded and run (a
//                          tester's first run, or the first after a stop)
//   runner, kept alive   = the program loaded again and run in a runner
//                          that already ran once (every later run)
//   in process (before)  = the engine inside the IDE's own process
// Usage: bench_phraserun [--rounds=N]
#include "alternating.h"

#include "phrasetester/PhraseTesterHost.h"
#include "phrasetester/classMyExts.h"
#include "platform/childscriptengine.h"
#include "platform/scriptengine.h"

#include <QCoreApplication>
#include <QDir>

namespace {

using namespace vxa;
using namespace vxa::phrasetester;

const char* kFresh = "--fresh-child";
const char* kKept = "--kept-child";
const char* kInProcess = "--in-process";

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

int inProcessRun() {
  QStringList* lines = nullptr;
  const double seconds = bench::timed([&] {
    static InProcessScriptEngine engine;
    static Host host(engine);
    static classMyExts exts(host);
    load(engine);
    engine.addObject(QStringLiteral("Blah"), &exts, true);
    engine.run(QStringLiteral("Hello"));
    lines = &host.lines;
  });
  if (!lines || lines->value(0) != QLatin1String("hello 4950")) return 1;
  std::printf("%.9f\n", seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], kFresh) == 0) return runnerRun(false);
    if (std::strcmp(argv[i], kKept) == 0) return runnerRun(true);
    if (std::strcmp(argv[i], kInProcess) == 0) return inProcessRun();
  }
  const int rounds = bench::roundsArgument(argc, argv, 15);
  std::vector<bench::Contender> sides = {
      {"runner, fresh child", [] { return bench::secondsInFreshChild({kFresh}); }, {}},
      {"runner, kept alive", [] { return bench::secondsInFreshChild({kKept}); }, {}},
      {"in process (before)", [] { return bench::secondsInFreshChild({kInProcess}); }, {}},
  };
  if (!bench::runAlternating(sides, rounds)) return 1;
  std::printf("\n%d alternating rounds, each timed in a fresh process: load a short phrase's program, run it\n",
              rounds);
  bench::printSpreads(sides);
  bench::registerTimes(sides);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
