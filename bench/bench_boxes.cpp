// The largest boxes a phrase can ask for, built by the real seam:
//
//   build/bench/bench_boxes
//
// A question and an input box whose text is one line of 900,000 characters
// or 180,000 lines. Each iteration times the box from the call until it is
// on screen (then it is cancelled), while a 100 ms timer pings the event
// loop; `ping_gap_ms` is the longest wait between two pings in the run,
// beside the goal of the window answering within 500 ms. Runs offscreen
// when there is no display.
#include "platform/qtinteraction.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

void largestBox(benchmark::State& state, bool input, bool manyLines) {
  const QString text = manyLines ? QStringLiteral("Shipped\n").repeated(180000) : QString(900000, u'x');
  vxa::QtInteraction seam;
  QElapsedTimer clock;
  qint64 lastPing = 0, longestGap = 0;
  QTimer ping;
  QObject::connect(&ping, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    longestGap = std::max(longestGap, now - lastPing);
    lastPing = now;
  });
  for (auto _ : state) {
    clock.start();
    lastPing = 0;
    ping.start(100);
    qint64 shownAfter = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()); box && shownAfter < 0) {
        shownAfter = clock.elapsed();
        // Kept up past a few pings, as a user reads it.
        QTimer::singleShot(350, box, &QDialog::reject);
      }
    });
    watch.start(1);
    if (input)
      seam.input(text, QStringLiteral("GetPropString - ") + text, QString());
    else
      seam.message({text, QStringLiteral("GetPropBool - ") + text, vxa::Buttons::YesNoCancel});
    ping.stop();
    state.SetIterationTime(static_cast<double>(shownAfter) / 1000.0);
  }
  state.counters["ping_gap_ms"] = static_cast<double>(longestGap);
  state.counters["goal_gap_ms"] = 500;
}

BENCHMARK_CAPTURE(largestBox, question_900000_characters, false, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(largestBox, question_180000_lines, false, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(largestBox, input_900000_characters, true, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(largestBox, input_180000_lines, true, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
