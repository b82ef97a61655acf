// The insert-prompt window over a compiled phrase server of 1,000, 3,000
// and 10,000 prompts, all in one prompt folder whose prompt list holds a
// wording for each:
//
//   build/bench/bench_insertprompt [--rounds=N]
//
//   window/N          = the window opened as "Insert prompt file" opens it
//                       (placed, grid filled with every prompt's name, wave
//                       and wording, shown), timed until it is on screen; the
//                       list's mirror copy is flushed first, so each round
//                       fetches it as the first opening after a start does
//   per_prompt_reads/N = the reference: the walk the window made before, the
//                       list looked up and read once per prompt
//                       (strFetchPromptWording), without the window; run for
//                       1,000 and 3,000 prompts only, as 10,000 take minutes
//   awk_join/N         = the outside reference at every size: awk, as a whole
//                       process, reads the prompt list once and writes each
//                       prompt's name, wave and wording, the table the
//                       window shows
// The "server" is a local folder (the tests' LocalServerFiles), so the
// figures are the program's own work: against the real server the list is
// fetched once more per opening. Contenders alternate; min, median and max,
// then the milliseconds per 1,000 prompts, which stay level when the work
// grows linearly.
#include "alternating.h"

#include "editor/EditingQuestions.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "prompts/PromptHost.h"
#include "prompts/frmInsertPrompt.h"
#include "scriptmodel/PromptWording.h"
#include "scriptmodel/ScriptModel.h"
#include "support/localserverfiles.h"
#include "support/scriptedinteraction.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace vxa;

const QString kFolder = QStringLiteral("/opt/quarnel/sombreline/share/prompts/ENU/PCM/Bench");

QString waveOf(int i) { return kFolder + QStringLiteral("/BenchENU%1.wav").arg(i, 5, 10, QLatin1Char('0')); }

class NoEditors : public TabEditors {
public:
  CodeEditor* activeEditor() override { return nullptr; }
  CodeEditor* scriptEditor() override { return nullptr; }
};

class BenchHost : public PromptHost {
public:
  BenchHost(ScriptModel& model, test::LocalServerFiles& files) : model_(model), files_(files) {}
  QWidget* mainWindow() override { return nullptr; }
  TabEditors& editors() override { return editors_; }
  bool activeEditorHoldsPhraseFile() override { return true; }
  QString activeEditorServerPath() override { return QString(); }
  QPoint lastPress() override { return {}; }
  const ScriptModel* model() override { return &model_; }
  QString promptWave(const QString&) override { return QString(); }
  ServerFiles& files() override { return files_; }

private:
  ScriptModel& model_;
  test::LocalServerFiles& files_;
  NoEditors editors_;
};

// The compiled phrase server and, on the "server", the folder's list.
void layOut(ScriptModel& model, const QString& serverRoot, int prompts) {
  pugi::xml_node script = model.xmlDocPhrase.append_child("Script");
  script.append_attribute("Name") = "/opt/quarnel/sombreline/share/tui/Bench_ENU.ps";
  pugi::xml_node list = script.append_child("Prompts");
  QByteArray ini = "; $COPYRIGHTSTART\n; $COPYRIGHTEND\n\n";
  for (int i = 1; i <= prompts; ++i) {
    pugi::xml_node prompt = list.append_child("Prompt");
    prompt.append_attribute("name") = QStringLiteral("Prompt%1").arg(i).toUtf8().constData();
    prompt.append_attribute("wavefile") = waveOf(i).toUtf8().constData();
    ini += QStringLiteral("[BenchENU%1]\nText=Wording number %2, as the author typed it.\n")
               .arg(i, 5, 10, QLatin1Char('0'))
               .arg(i)
               .toUtf8();
  }
  QDir().mkpath(serverRoot + kFolder);
  QFile file(serverRoot + kFolder + QStringLiteral("/prompt.ini"));
  if (file.open(QIODevice::WriteOnly)) file.write(ini);
  // The compiled prompts as awk reads them: name and wave a line.
  QByteArray table;
  for (int i = 1; i <= prompts; ++i) table += QStringLiteral("Prompt%1\t%2\n").arg(i).arg(waveOf(i)).toUtf8();
  QFile tsv(serverRoot + QStringLiteral("/prompts.tsv"));
  if (tsv.open(QIODevice::WriteOnly)) tsv.write(table);
}

struct Setup {
  int prompts;
  QTemporaryDir server;
  ScriptModel model;
  std::unique_ptr<test::LocalServerFiles> files;
  std::unique_ptr<BenchHost> host;
};

double openWindow(Setup& setup) {
  setup.files->FlushLocalFiles();
  bool filled = false;
  const double seconds = bench::timed([&] {
    frmInsertPrompt& window = showInsertPrompt(*setup.host);
    QApplication::processEvents();
    const Grid& grid = *window.gridPrompts();
    filled = grid.rows() == setup.prompts + 1 && window.isVisible() &&
             grid.text(setup.prompts, QStringLiteral("PromptText")) ==
                 QStringLiteral("Wording number %1, as the author typed it.").arg(setup.prompts);
  });
  if (frmInsertPrompt* window = insertPromptWindow()) window->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return filled ? seconds : -1;
}

double perPromptReads(Setup& setup) {
  setup.files->FlushLocalFiles();
  int found = 0;
  const double seconds = bench::timed([&] {
    for (int i = 1; i <= setup.prompts; ++i) found += !strFetchPromptWording(*setup.files, waveOf(i)).isEmpty();
  });
  return found == setup.prompts ? seconds : -1;
}

const char* const kJoin = R"(FNR == NR {
  if ($0 ~ /^\[/) key = substr($0, 2, length($0) - 2)
  else if (index($0, "Text=") == 1) wording[key] = substr($0, 6)
  next
}
{
  n = split($2, parts, "/"); key = parts[n]; sub(/\.wav$/, "", key)
  print $1 "\t" $2 "\t" wording[key]
})";

double awkJoin(const QString& awk, Setup& setup) {
  const QString root = setup.server.path(), out = root + QStringLiteral("/joined.tsv");
  QProcess run;
  run.setStandardOutputFile(out);
  const double seconds = bench::timed([&] {
    run.start(awk, {QStringLiteral("-F\t"), QString::fromLatin1(kJoin), root + kFolder + QStringLiteral("/prompt.ini"),
                    root + QStringLiteral("/prompts.tsv")});
    run.waitForFinished(-1);
  });
  if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) return -1;
  QFile joined(out);
  if (!joined.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> rows = joined.readAll().split('\n');
  const bool whole = rows.size() == setup.prompts + 1 &&
                     rows[setup.prompts - 1].endsWith(
                         QStringLiteral("Wording number %1, as the author typed it.").arg(setup.prompts).toUtf8());
  return whole ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir scratch;
  qputenv("VXA_PROGRAM_FOLDER", QFile::encodeName(scratch.path()));
  qputenv("VXA_REGISTRY_DIR", QFile::encodeName(scratch.path()));
  QApplication app(argc, argv);
  const int rounds = bench::roundsArgument(argc, argv, 5);
  benchmark::Initialize(&argc, argv);
  test::ScopedScriptedInteraction seam;

  const QString awk = QStandardPaths::findExecutable(QStringLiteral("awk"));
  if (awk.isEmpty()) {
    std::fprintf(stderr, "needs awk on the PATH\n");
    return 1;
  }
  std::vector<std::unique_ptr<Setup>> setups;
  std::vector<bench::Contender> contenders;
  for (int prompts : {1000, 3000, 10000}) {
    auto setup = std::make_unique<Setup>();
    setup->prompts = prompts;
    layOut(setup->model, setup->server.path(), prompts);
    setup->files = std::make_unique<test::LocalServerFiles>(setup->server.path());
    setup->host = std::make_unique<BenchHost>(setup->model, *setup->files);
    Setup* s = setup.get();
    contenders.push_back({QStringLiteral("window/%1").arg(prompts), [s] { return openWindow(*s); }, {}});
    contenders.push_back({QStringLiteral("awk_join/%1").arg(prompts), [awk, s] { return awkJoin(awk, *s); }, {}});
    setups.push_back(std::move(setup));
  }
  for (const auto& setup : setups)
    if (setup->prompts <= 3000) {
      Setup* s = setup.get();
      contenders.push_back(
          {QStringLiteral("per_prompt_reads/%1").arg(s->prompts), [s] { return perPromptReads(*s); }, {}});
    }
  if (!bench::runAlternating(contenders, rounds)) return 1;
  bench::registerTimes(contenders);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const bench::Contender& contender : contenders) bench::printSpread(contender);
  for (size_t i = 0; i + 1 < setups.size() * 2; i += 2) bench::printRatioOfMedians(contenders[i], contenders[i + 1]);
  for (size_t i = setups.size() * 2, first = 0; i < contenders.size(); ++i, first += 2)
    bench::printRatioOfMedians(contenders[first], contenders[i]);
  for (const bench::Contender& contender : contenders) {
    const int prompts = contender.name.section(u'/', 1).toInt();
    std::printf("  %-44s %9.1f ms per 1,000 prompts\n", qPrintable(contender.name),
                bench::spreadOf(contender.seconds).median * 1e3 * 1000 / prompts);
  }
  return 0;
}
