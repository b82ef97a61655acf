// Purging the to-do list: 5,000 done items among 10,000 listed, in the main
// window offscreen, from the click on Purge (its question answered at once)
// until the rebuilt list is shown. The window answers nothing until then,
// so the time is also how long it keeps the user waiting. Beside it, the
// rebuild alone, and for reference the way purge worked before: one delete
// and one re-read of the whole table per done item, at 1,000 and 2,000
// items, which grows with the square of the list.
#include "editor/Editing.h"
#include "mainwindow/Form1.h"
#include "platform/forms.h"
#include "platform/recordset.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"
#include "worklists/ToDoItems.h"
#include "worklists/ToDoList.h"
#include "worklists/WorkLists.h"
#include "mainwindow/folderserver.h"
#include "support/localserverfiles.h"
#include "support/recordingcompilerunner.h"
#include "support/scriptedinteraction.h"
#include "worklists/worklistsfixture.h"

#include "scratchprogramfolder.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace vxa;

namespace {

const QString kQuestion = QStringLiteral(
    "This will delete all currently visible to-do items that are marked as completed.  Are you sure you want to do "
    "this?");

// Fills the table with n global items, every second one done.
void fill(int n) {
  Database db(programVariables().strToDoConnect);
  db.transaction([&] {
    db.execute(QStringLiteral("DELETE FROM ToDoItems"));
    for (int i = 0; i < n; ++i)
      db.execute(QStringLiteral("INSERT INTO ToDoItems (Title, Description, Done, GlobalItem, FilePath, LineNumber) "
                                "VALUES (?, ?, ?, 1, '(global)', 0)"),
                 {QStringLiteral("item %1").arg(i), QStringLiteral("words"), i % 2 == 1});
  });
}

int stored() {
  Database db(programVariables().strToDoConnect);
  return db.query(QStringLiteral("SELECT count(*) FROM ToDoItems")).rows.first().first().toInt();
}

struct Window {
  test::ScopedScriptedInteraction seam;
  test::LocalServerFiles server{test::serverRoot()};
  test::RecordingCompileRunner compiler;
  std::unique_ptr<Form1> form;

  Window() {
    test::freshProgramWithLanguages();
    test::useToDoDatabase();
    test::putOnServer(test::kTui + "Main.vxa", test::numberedScript());
    form = std::make_unique<Form1>(server, compiler);
    seam->answerForm([](QWidget*) {});
    form->LoadUpMainForm();
    form->editing().opening().LoadUpFile(test::kTui + "Main.vxa");
    form->show();
    seam->clear();
  }
  ToDoList& toDo() { return form->workLists().toDo(); }
};

Window* window = nullptr;

void BM_Purge(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    fill(n);
    window->toDo().LoadToDoItems();
    window->seam->answerMessage(Answer::Yes, kQuestion);
    state.ResumeTiming();
    window->form->findChild<QPushButton*>(QStringLiteral("cmdToDoPurge"))->click();
    state.PauseTiming();
    if (stored() != n / 2) state.SkipWithError("the purge left the wrong items");
    state.ResumeTiming();
  }
}

void BM_Rebuild(benchmark::State& state) {
  fill(int(state.range(0)));
  for (auto _ : state) window->toDo().LoadToDoItems();
}

// The purge as it was: per done item a delete and a re-read of the table.
void BM_PerRowPurgeReference(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    fill(n);
    Recordset rs;
    reopenToDoRecordset(rs, programVariables().strToDoConnect);
    QList<qlonglong> done;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
      if (readToDoItem(rs).done) done << readToDoItem(rs).index;
    state.ResumeTiming();
    for (qlonglong index : done)
      if (findToDoItem(rs, index)) {
        rs.deleteCurrent();
        rs.requery();
      }
  }
}

}  // namespace

BENCHMARK(BM_Purge)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Rebuild)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PerRowPurgeReference)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir scratch;
  bench::useScratchProgramFolder(scratch, QStringLiteral(VXA_BUILD_PROGRAM_DIR));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Window shown;
  window = &shown;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  window = nullptr;
  return 0;
}
