// The largest boxes a phrase can ask for, built by the real seam, beside the
// same box asking with an ordinary name, which is what a user meets every
// day and the least such a box costs:
//
//   build/bench/bench_boxes [--rounds=N]
//
// A question and an input box whose name is one line of 900,000 characters
// or 180,000 lines. Each run times the box from the call until it is on
// screen (then it is cancelled), while a 100 ms timer pings the event loop;
// the longest wait between two pings in each run is printed beside the goal
// of the window answering within 500 ms. Then the same wait in the second
// after the largest question was answered, its answer going into the
// property bag under the question's name. The contenders alternate round by
// round; min, median and max, and the ratio of each large box's median to
// the ordinary one's. Runs offscreen when there is no display.
#include "alternating.h"

#include "phrasetester/PropertyBag.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "platform/qtinteraction.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

const QString kOrdinaryName = QStringLiteral("CallerName");

struct Shown {
  double seconds = -1;
  double longestPingGapMs = 0;
};

// One box, from the call until it is on screen; kept up past a few pings,
// as a user reads it, then cancelled.
Shown showBox(vxa::QtInteraction& seam, bool input, const QString& name) {
  QElapsedTimer clock;
  clock.start();
  qint64 lastPing = 0, longestGap = 0, shownAfter = -1;
  QTimer ping;
  QObject::connect(&ping, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    longestGap = std::max(longestGap, now - lastPing);
    lastPing = now;
  });
  ping.start(100);
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()); box && shownAfter < 0) {
      shownAfter = clock.elapsed();
      QTimer::singleShot(350, box, &QDialog::reject);
    }
  });
  watch.start(1);
  if (input)
    seam.input(name, QStringLiteral("GetPropString - ") + name, QString());
  else
    seam.message({name, QStringLiteral("GetPropBool - ") + name, vxa::Buttons::YesNoCancel});
  return {shownAfter < 0 ? -1 : shownAfter / 1000.0, double(longestGap)};
}

// After the largest question is answered, the run stores the answer under
// the question's name in the property bag, whose grid is on screen. The
// longest wait between two 100 ms pings from the answer until a second
// later; the bag's refusal of a name too long is answered at once (what
// such a box costs is the rows above).
double longestPauseAfterAnswer(const QString& name) {
  struct AnsweredAtOnce : vxa::WindowlessInteraction {
    vxa::Answer message(const vxa::MessageRequest&) override { return vxa::Answer::OK; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return {}; }
  };
  const std::shared_ptr<vxa::Interaction> previous = vxa::installedInteraction();
  vxa::setInteraction(std::make_shared<AnsweredAtOnce>());
  vxa::Grid grid;
  vxa::phrasetester::setUpPropertyBagColumns(grid);
  grid.resize(600, 300);
  grid.show();
  vxa::phrasetester::PropertyBag bag(grid, [](const QString&, qint64) {});
  QElapsedTimer clock;
  clock.start();
  qint64 lastPing = 0, longestGap = 0;
  QTimer ping;
  QObject::connect(&ping, &QTimer::timeout, [&] {
    longestGap = std::max(longestGap, clock.elapsed() - lastPing);
    lastPing = clock.elapsed();
  });
  ping.start(100);
  QTimer::singleShot(0, &grid, [&] { bag.AddProp(name, QStringLiteral("yes"), QStringLiteral("STRING")); });
  QEventLoop loop;
  QTimer::singleShot(1000, &loop, &QEventLoop::quit);
  loop.exec();
  longestGap = std::max(longestGap, clock.elapsed() - lastPing);
  vxa::setInteraction(previous);
  return longestGap / 1e3;
}

void printPausesAfterAnswers(const QString& largest, int rounds) {
  std::vector<bench::Contender> answered = {
      {QStringLiteral("answered/900000_characters"), [&] { return longestPauseAfterAnswer(largest); }, {}},
      {QStringLiteral("answered/ordinary_name"), [] { return longestPauseAfterAnswer(kOrdinaryName); }, {}},
  };
  if (!bench::runAlternating(answered, rounds)) return;
  std::printf("\nlongest wait between two 100 ms pings in the second after the question was answered "
              "(goal: under 500 ms):\n");
  bench::printSpreads(answered);
}

// Tells apart the offscreen platform's notes, which every box makes.
void quietOffscreenNotes(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (!text.contains(QLatin1String("propagateSizeHints"))) std::fprintf(stderr, "%d: %s\n", type, qPrintable(text));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(quietOffscreenNotes);
  QApplication app(argc, argv);
  const int rounds = bench::roundsArgument(argc, argv, 7);
  benchmark::Initialize(&argc, argv);
  vxa::QtInteraction seam;
  const QString oneLine(900000, u'x');
  const QString manyLines = QStringLiteral("Shipped\n").repeated(180000);

  std::map<QString, std::vector<double>> pingGaps;
  auto contender = [&](const char* name, bool input, const QString& text) {
    return bench::Contender{QString::fromLatin1(name), [&, name = QString::fromLatin1(name), input, text] {
                              const Shown shown = showBox(seam, input, text);
                              pingGaps[name].push_back(shown.longestPingGapMs / 1e3);
                              return shown.seconds;
                            }, {}};
  };
  std::vector<bench::Contender> questions = {
      contender("question/900000_characters", false, oneLine),
      contender("question/180000_lines", false, manyLines),
      contender("question/ordinary_name", false, kOrdinaryName),
  };
  std::vector<bench::Contender> inputs = {
      contender("input/900000_characters", true, oneLine),
      contender("input/180000_lines", true, manyLines),
      contender("input/ordinary_name", true, kOrdinaryName),
  };
  // The process's first box pays for fonts and styles; untimed, so that no
  // contender's first round carries it.
  showBox(seam, false, kOrdinaryName);
  if (!bench::runAlternating(questions, rounds) || !bench::runAlternating(inputs, rounds)) return 1;
  bench::registerTimes(questions);
  bench::registerTimes(inputs);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\n%d alternating rounds, time from the call until the box is on screen:\n", rounds);
  bench::printSpreads(questions);
  bench::printSpreads(inputs);
  std::printf("\nlongest wait between two 100 ms pings while each box was made and shown (goal: under 500 ms):\n");
  for (const auto& [name, seconds] : pingGaps) bench::printSpread({name, nullptr, seconds});
  printPausesAfterAnswers(oneLine, rounds);
  return 0;
}
