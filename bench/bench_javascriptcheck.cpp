// The JavaScript checks on a 207 KB phrase whose last 1,200 lines are
// "/*}/*": braces that a search for the phrase's closing brace would try,
// one after another, each followed by nothing but an unclosed comment.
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
// The three alternate round by round in one running program; the end gives
// min, median and max of each and the ratios of the first one's median to
// the others'.
#include "alternating.h"
#include "compile/JavaScriptBlocks.h"
#include "phrasetester/PhraseTester.h"
#include "phrasetester/frmPlayPhrase.h"
#include "support/scriptedinteraction.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

const QString kPath = QStringLiteral("/opt/quarnel/sombreline/share/tui/Big_ENU.ps");

// The phrase server: the phrase's name line is the file's line 2.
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

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Nothing here asks the user anything: a question fails the run.
  vxa::test::ScopedScriptedInteraction seam;
  const int rounds = bench::roundsArgument(argc, argv, 9);

  const QStringList lines = phraseServerLines();
  vxa::JavaScriptTab tab{kPath, lines, lines.join(QStringLiteral("\r\n"))};
  std::printf("phrase server: %lld KB, %lld lines\n", static_cast<long long>(tab.text.size() / 1024),
              static_cast<long long>(lines.size()));

  pugi::xml_document doc;
  doc.load_string(("<Script><Phrases><Phrase name=\"Big\" file=\"" + kPath.toStdString() +
                   "\" line=\"2\"/></Phrases></Script>")
                      .c_str());
  const auto inputs = [&](bool parseOnly) {
    vxa::phrasetester::ProgramInputs in;
    in.phraseXml = &doc;
    in.states = {{QStringLiteral("PlayPhrase"), QStringLiteral("Big"), QStringLiteral("Big"), {}, {}}};
    in.editorLines = [&](const QString&) -> std::optional<QStringList> { return lines; };
    in.parseOnly = parseOnly;
    return in;
  };
  vxa::phrasetester::frmPlayPhrase tester{vxa::phrasetester::PlayPhraseContext{}};

  std::vector<bench::Contender> contenders;
  contenders.push_back({QStringLiteral("CheckTab"), [&] {
                          int reports = 0;
                          const double seconds = bench::timed([&] {
                            vxa::bJavaScriptOK(
                                tab,
                                [&](QString& code, QString& description, int& line) {
                                  return tester.bJavaScriptGood(code, description, line, QString());
                                },
                                [&](const QString&, int) { ++reports; });
                          });
                          return reports == 1 ? seconds : -1.0;  // the unclosed comment
                        }});
  const auto load = [&](bool parseOnly) {
    return [&, parseOnly] {
      vxa::phrasetester::ProgramResult result;
      const double seconds = bench::timed([&] { result = tester.tester().load(inputs(parseOnly)); });
      return result.entries.size() == 1 && result.notes.size() == 1 ? seconds : -1.0;
    };
  };
  contenders.push_back({QStringLiteral("LoadPhrases"), load(false)});
  contenders.push_back({QStringLiteral("ParseOnly"), load(true)});

  if (!bench::runAlternating(contenders, rounds)) return 1;
  bench::registerTimes(contenders, tab.text.size() * 2);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\n");
  bench::printSpreads(contenders);
  return 0;
}
