// The extents of a whole large text in a code editor, asked for as an
// assistive client asks for them:
//
//   build/bench/bench_accessibletext [--rounds=N] [--against=OTHER_BENCH]
//
// Qt's AT-SPI bridge answers a range's extents by joining the box of every
// character of the range, one characterRect call each. Each run puts a text
// of 1,010,000 or 10,100,000 characters (script lines of 100 characters with
// their CR LF) into an editor on screen and times that join over the whole
// text, in a fresh process, so that no run finds what an earlier one worked
// out. With --against, the same runs of another build of this bench (the
// code before a change) alternate with this one's, round by round. Prints
// min, median and max of the wall time and of the processor time (which a
// busy machine disturbs less), and the ratio of the medians; the goal for
// the smaller text is under 500 ms. Runs offscreen when there is no display.
#include "alternating.h"

#include "platform/codeeditor.h"

#include <QAccessible>
#include <QApplication>
#include <QProcess>

#include <cstdio>
#include <ctime>

namespace {

const int kLineCharacters = 100;

// A script of lines of 98 characters and a CR LF, `characters` long.
QString scriptText(int characters) {
  QString text;
  text.reserve(characters);
  for (int line = 0; text.size() < characters; ++line)
    text += QStringLiteral("state S%1 { say balance; goto next } // the caller hears the balance and goes on")
                .arg(line)
                .leftJustified(kLineCharacters - 2, u' ') +
            QLatin1String("\r\n");
  text.truncate(characters);
  return text;
}

struct Seconds {
  double wall = -1, processor = -1;
};

double processorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// The whole text's extents as the bridge works them out; the seconds taken.
Seconds wholeTextExtents(int characters) {
  vxa::CodeEditor editor;
  editor.resize(600, 800);
  editor.show();
  editor.setText(scriptText(characters));
  QApplication::processEvents();
  QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&editor)->textInterface();
  const double processorBefore = processorSeconds();
  Seconds seconds;
  seconds.wall = bench::timed([text] {
    const int end = text->characterCount();
    QRect extents = text->characterRect(0);
    for (int i = 1; i <= end; ++i) extents = extents | text->characterRect(i);
    if (extents.isEmpty()) std::fprintf(stderr, "the extents came out empty\n");
  });
  seconds.processor = processorSeconds() - processorBefore;
  return seconds;
}

// One run of `program` (this bench or another build of it) in a child;
// its seconds, or -1 when it failed.
Seconds runIn(const QString& program, int characters) {
  QProcess child;
  child.start(program, {QStringLiteral("--child=%1").arg(characters)});
  const bool ok = child.waitForFinished(600000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
  const QStringList figures = QString::fromUtf8(child.readAllStandardOutput()).trimmed().section(u'\n', -1).split(u' ');
  bool wallIsNumber = false, processorIsNumber = false;
  const Seconds seconds{figures.value(0).toDouble(&wallIsNumber), figures.value(1).toDouble(&processorIsNumber)};
  if (ok && wallIsNumber && processorIsNumber) return seconds;
  std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), child.readAllStandardError().constData());
  return {};
}

QString argumentValue(int argc, char** argv, const char* name) {
  const QByteArray prefix = QByteArray(name) + '=';
  for (int i = 1; i < argc; ++i)
    if (QByteArray(argv[i]).startsWith(prefix)) return QString::fromLocal8Bit(argv[i] + prefix.size());
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (const QString child = argumentValue(argc, argv, "--child"); !child.isEmpty()) {
    const Seconds seconds = wholeTextExtents(child.toInt());
    std::printf("%.6f %.6f\n", seconds.wall, seconds.processor);
    return 0;
  }
  const int rounds = bench::roundsArgument(argc, argv, 5);
  const QString against = argumentValue(argc, argv, "--against");
  benchmark::Initialize(&argc, argv);

  std::vector<bench::Contender> contenders;
  std::vector<bench::Contender> processor;
  for (const int characters : {1010000, 10100000}) {
    const auto contender = [characters, &processor](const QString& name, const QString& program) {
      const QString label = QStringLiteral("whole_text_extents/%1/%2").arg(characters).arg(name);
      const size_t index = processor.size();
      processor.push_back({label, nullptr, {}});
      return bench::Contender{label, [program, characters, index, &processor] {
                                const Seconds seconds = runIn(program, characters);
                                processor[index].seconds.push_back(seconds.processor);
                                return seconds.wall;
                              }, {}};
    };
    contenders.push_back(contender(QStringLiteral("this_build"), QCoreApplication::applicationFilePath()));
    if (!against.isEmpty()) contenders.push_back(contender(QStringLiteral("against"), against));
  }
  if (!bench::runAlternating(contenders, rounds)) return 1;
  bench::registerTimes(contenders);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\n%d alternating rounds, the whole text's extents joined from every character's box "
              "(goal for 1010000 characters: under 500 ms):\n",
              rounds);
  for (const auto* figures : {&contenders, &processor}) {
    std::printf(figures == &contenders ? "wall time:\n" : "processor time:\n");
    for (const bench::Contender& contender : *figures) bench::printSpread(contender);
    for (size_t i = 0; !against.isEmpty() && i + 1 < figures->size(); i += 2)
      bench::printRatioOfMedians((*figures)[i], (*figures)[i + 1]);
  }
  return 0;
}
