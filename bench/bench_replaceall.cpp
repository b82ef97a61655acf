// Replace All of "alpha" with "GAMMA" in a code editor shown on screen,
// one match a line, and its undo, beside sed doing the same replacement:
//
//   build/bench/bench_replaceall [--rounds=N]
//
// Texts of 20,000 and 100,000 lines. Contenders, alternating:
// - Replace All: the find window's button clicked, until the editor has
//   repainted the new text and the count is reported;
// - undo: one undo of it, until the editor has repainted;
// - sed: `sed 's/alpha/GAMMA/g'` over the same text in a file, from its
//   start to its exit, its output written to a file (the reference).
#include "alternating.h"

#include "platform/codeeditor.h"
#include "platform/codeeditorfinddialog.h"
#include "platform/codeeditorglobals.h"
#include "platform/interaction.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Answers every message with OK and keeps the last one: the count.
class ReportKeeper : public vxa::WindowlessInteraction {
public:
  vxa::Answer message(const vxa::MessageRequest& request) override {
    last = request.text;
    return vxa::Answer::OK;
  }
  std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
  QString last;
};

QString textOf(int lines) {
  QString text;
  for (int i = 0; i < lines; ++i) text += QStringLiteral("  State_%1: play prompt alpha then goto S;\n").arg(i);
  return text;
}

struct Sample {
  int lines;
  QString path;  // the same text for sed
  vxa::CodeEditor* editor;
  QPushButton* replaceAll;
};

double replaceAllRound(Sample& sample, ReportKeeper& reports) {
  reports.last.clear();
  const double seconds = bench::timed([&] {
    sample.replaceAll->click();
    sample.editor->repaint();
  });
  const bool ok = reports.last == QStringLiteral("%1 occurrence(s) replaced.").arg(sample.lines);
  return ok ? seconds : -1;
}

double undoRound(Sample& sample) {
  const double seconds = bench::timed([&] {
    sample.editor->undo();
    sample.editor->repaint();
  });
  const bool ok = sample.editor->lineText(sample.lines - 1).contains(QStringLiteral("alpha"));
  sample.editor->clearUndo();
  return ok ? seconds : -1;
}

double sedRound(const QString& sed, const Sample& sample) {
  QProcess run;
  run.setStandardOutputFile(sample.path + QStringLiteral(".out"));
  const double seconds = bench::timed([&] {
    run.start(sed, {QStringLiteral("s/alpha/GAMMA/g"), sample.path});
    run.waitForFinished(-1);
  });
  return run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0 ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int rounds = bench::roundsArgument(argc, argv, 9);
  auto reports = std::make_shared<ReportKeeper>();
  vxa::setInteraction(reports);
  vxa::editorGlobals().search.findText = QStringLiteral("alpha");
  vxa::editorGlobals().search.replaceText = QStringLiteral("GAMMA");
  const QString sed = QStandardPaths::findExecutable(QStringLiteral("sed"));
  QTemporaryDir scratch;
  if (!scratch.isValid() || sed.isEmpty()) {
    std::fprintf(stderr, "needs a scratch folder and sed on the PATH\n");
    return 1;
  }
  std::vector<Sample> samples;
  for (int lines : {20000, 100000}) {
    const QString text = textOf(lines);
    Sample sample{lines, scratch.filePath(QStringLiteral("text%1").arg(lines)), new vxa::CodeEditor, nullptr};
    QFile file(sample.path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) return 1;
    sample.editor->setText(text);
    sample.editor->resize(900, 700);
    sample.editor->show();
    sample.editor->showFindWindow(QStringLiteral("alpha"), true);
    auto* dialog = sample.editor->window()->findChild<vxa::CodeEditorFindDialog*>();
    if (!dialog) dialog = sample.editor->findChild<vxa::CodeEditorFindDialog*>();
    sample.replaceAll = dialog ? dialog->findChild<QPushButton*>(QStringLiteral("cmdReplaceAll")) : nullptr;
    if (!sample.replaceAll) {
      std::fprintf(stderr, "the find window has no Replace All button\n");
      return 1;
    }
    QCoreApplication::processEvents();
    samples.push_back(sample);
  }
  std::vector<bench::Contender> sides;
  for (Sample& sample : samples) {
    const QString size = QStringLiteral(", %1 lines").arg(sample.lines);
    Sample* s = &sample;
    ReportKeeper* r = reports.get();
    sides.push_back({QStringLiteral("Replace All") + size, [s, r] { return replaceAllRound(*s, *r); }, {}});
    sides.push_back({QStringLiteral("undo") + size, [s] { return undoRound(*s); }, {}});
    sides.push_back({QStringLiteral("sed") + size, [sed, s] { return sedRound(sed, *s); }, {}});
  }
  if (!bench::runAlternating(sides, rounds)) return 1;
  bench::registerTimes(sides);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%d alternating rounds:\n", rounds);
  for (const bench::Contender& side : sides) bench::printSpread(side);
  for (size_t first = 0; first + 2 < sides.size(); first += 3) {
    bench::printRatioOfMedians(sides[first], sides[first + 2]);
    bench::printRatioOfMedians(sides[first + 1], sides[first + 2]);
  }
  return 0;
}
