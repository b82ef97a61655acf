// The JavaScript checks on a 207 KB phrase whose last 1,200 lines are
// "/*}/*": braces that a search for the phrase's closing brace would try,
// one after another, each followed by nothing but an unclosed comment;
// beside what a user would otherwise run to check the same code's syntax.
//
//   build-bench/bench/bench_javascriptcheck [--rounds=N]
//
//   CheckTab    = the main window's check of the phrase server's tab: every
//                 block scanned and its code parsed (File > Check JavaScript
//                 syntax, one tab)
//   LoadPhrases = the phrase loaded into the tester's program, as opening the
//                 tester does: cut out of the file, checked as one function
//                 and, when taken, added to the engine
//   ParseOnly   = the same load as the main window's check does it: listed
//                 and parsed, nothing added
//   node --check             = the reference: a fresh Node.js process
//                              checking the same function, written as one
//                              .js file, timed from its start to its exit
//   node --check, empty file = Node.js's start-up and exit alone: the part
//                              of the reference's figure that checks nothing
// Each timed run is the first one of a fresh process: for the three checks a
// child of this bench (--one-check-round=NAME) that sets up the phrase, the
// window and the tester untimed, times the one check and prints its seconds;
// so nothing is warm that a user's first check would find cold. The sides
// alternate round by round. The end gives min, median and max of each and
// the ratios of the medians: CheckTab's to each other side's, and each
// check's to node --check's. Without node on the PATH its sides are left out
// and the output says so.
#include "alternating.h"
#include "compile/JavaScriptBlocks.h"
#include "phrasetester/PhraseProgram.h"
#include "phrasetester/PhraseTester.h"
#include "phrasetester/frmPlayPhrase.h"
#include "support/scriptedinteraction.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const QString kPath = QStringLiteral("/opt/quarnel/sombreline/share/tui/Big_ENU.ps");
const char kChildSwitch[] = "--one-check-round=";
// The phrase's name line: the file's second line, the index the phrase
// list gives.
constexpr int kPhraseLine = 2;

// The phrase server.
QStringList phraseServerLines() {
  QStringList lines = {QStringLiteral("[Phrases]"), QStringLiteral("Big = JavaScript")};
  qsizetype bytes = 0;
  for (int i = 0; bytes < 198 * 1024; ++i) {
    lines << QStringLiteral("  total = total + %1; // keeps the phrase as long as the one that froze").arg(i);
    bytes += lines.last().size() + 2;
  }
  for (int i = 0; i < 1200; ++i) lines << QStringLiteral("/*}/*");
  lines << QStringLiteral("<end>");
  return lines;
}

// The child: sets up what the check needs, then times the one check named
// and prints its seconds; fails when the check did not find the unclosed
// comment, once.
int oneCheckRound(int argc, char** argv, const QString& measure) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Nothing here asks the user anything: a question fails the run.
  vxa::test::ScopedScriptedInteraction seam;
  const QStringList lines = phraseServerLines();
  vxa::phrasetester::frmPlayPhrase tester{vxa::phrasetester::PlayPhraseContext{}};

  double seconds = -1;
  if (measure == QLatin1String("CheckTab")) {
    const vxa::JavaScriptTab tab{kPath, lines, lines.join(QStringLiteral("\r\n"))};
    int reports = 0;
    const double taken = bench::timed([&] {
      vxa::bJavaScriptOK(
          tab,
          [&](QString& code, QString& description, int& line) {
            return tester.bJavaScriptGood(code, description, line, QString());
          },
          [&](const QString&, int) { ++reports; });
    });
    if (reports == 1) seconds = taken;
  } else if (measure == QLatin1String("LoadPhrases") || measure == QLatin1String("ParseOnly")) {
    pugi::xml_document doc;
    doc.load_string(("<Script><Phrases><Phrase name=\"Big\" file=\"" + kPath.toStdString() + "\" line=\"" +
                     std::to_string(kPhraseLine) + "\"/></Phrases></Script>")
                        .c_str());
    vxa::phrasetester::ProgramInputs in;
    in.phraseXml = &doc;
    in.states = {{QStringLiteral("PlayPhrase"), QStringLiteral("Big"), QStringLiteral("Big"), {}, {}}};
    in.editorLines = [&](const QString&) -> std::optional<QStringList> { return lines; };
    in.parseOnly = measure == QLatin1String("ParseOnly");
    vxa::phrasetester::ProgramResult result;
    const double taken = bench::timed([&] { result = tester.tester().load(in); });
    if (result.entries.size() == 1 && result.notes.size() == 1) seconds = taken;
  }
  if (seconds < 0) {
    std::fprintf(stderr, "%s did not report the unclosed comment once\n", qPrintable(measure));
    return 1;
  }
  std::printf("%.9f\n", seconds);
  return 0;
}

// The phrase as the checks parse it: one function, cut out of the file.
QByteArray phraseFunction() {
  return vxa::phrasetester::strGetPlayPhraseCode(phraseServerLines(), kPhraseLine, QStringLiteral("Big"),
                                                 [](const QString& line) { return line; })
      .toUtf8();
}

// One run of `node --check file`, from the process's start to its exit; -1
// when its verdict was not the one expected (a syntax error, or none).
double nodeCheckRound(const QString& node, const QString& file, bool syntaxError) {
  QProcess check;
  const double seconds = bench::timed([&] {
    check.start(node, {QStringLiteral("--check"), file});
    check.waitForFinished(60000);
  });
  const QByteArray said = check.readAllStandardError();
  const bool expected = check.exitStatus() == QProcess::NormalExit &&
                        (syntaxError ? check.exitCode() != 0 && said.contains("SyntaxError") : check.exitCode() == 0);
  if (expected) return seconds;
  std::fprintf(stderr, "node --check %s: exit %d, %s\n", qPrintable(file), check.exitCode(), said.constData());
  return -1;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], kChildSwitch, std::strlen(kChildSwitch)) == 0)
    return oneCheckRound(argc, argv, QString::fromLatin1(argv[1] + std::strlen(kChildSwitch)));
  QCoreApplication app(argc, argv);
  const int rounds = bench::roundsArgument(argc, argv, 9);

  const QStringList lines = phraseServerLines();
  const QByteArray function = phraseFunction();
  std::printf("phrase server: %lld KB, %lld lines; the phrase's function: %lld KB\n",
              static_cast<long long>(lines.join(QStringLiteral("\r\n")).size() / 1024),
              static_cast<long long>(lines.size()), static_cast<long long>(function.size() / 1024));

  std::vector<bench::Contender> sides;
  for (const char* measure : {"CheckTab", "LoadPhrases", "ParseOnly"}) {
    const QString name = QString::fromLatin1(measure);
    sides.push_back({name, [name] { return bench::secondsInFreshChild({kChildSwitch + name}); }, {}});
  }
  const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
  QTemporaryDir scratch;
  const QString script = scratch.filePath(QStringLiteral("Big.js"));
  const QString empty = scratch.filePath(QStringLiteral("empty.js"));
  if (node.isEmpty()) {
    std::printf("node --check: skipped, there is no node on the PATH\n");
  } else {
    if (!scratch.isValid() || !writeFile(script, function) || !writeFile(empty, {})) {
      std::fprintf(stderr, "cannot write the scratch files for node\n");
      return 1;
    }
    sides.push_back({QStringLiteral("node --check"), [&] { return nodeCheckRound(node, script, true); }, {}});
    sides.push_back(
        {QStringLiteral("node --check, empty file"), [&] { return nodeCheckRound(node, empty, false); }, {}});
  }

  if (!bench::runAlternating(sides, rounds)) return 1;
  bench::registerTimes(sides);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%d alternating rounds, each the first check of a fresh process:\n"
              "  CheckTab: the main window's check of the tab, timed inside its process;\n"
              "  LoadPhrases: the tester's load of the phrase into its engine, timed inside its process;\n"
              "  ParseOnly: the same load parsing only, as the main window's check does, timed inside its process;\n",
              rounds);
  if (!node.isEmpty())
    std::printf("  node --check: a fresh Node.js process checking the same function, timed from its start to its\n"
                "    exit (the reference);\n"
                "  node --check, empty file: Node.js's start-up and exit alone.\n");
  bench::printSpreads(sides);
  if (!node.isEmpty())
    for (size_t i = 1; i < 3; ++i) bench::printRatioOfMedians(sides[i], sides[3]);
  return 0;
}
