// Purging the to-do list, every second item done, in the main window
// offscreen, from the click on Purge (its question answered at once) until
// the rebuilt list is shown. The window answers nothing until then, so the
// time is also how long it keeps the user waiting.
//
//   build/bench/bench_todo [--rounds=N]
//
// Contenders, alternating, at 1,000, 2,000 and 10,000 items:
// - Purge: the window's button;
// - sqlite3: the same DELETE of the same listed items run by the sqlite3
//   shell on a copy of the store, from its start to its exit (the outside
//   reference, at every size);
// - per-row purge: the way purge worked before, one delete and one re-read
//   of the whole table per done item, at 1,000 and 2,000 items only, as it
//   grows with the square of the list;
// - rebuild: the list re-read alone, at 10,000 items.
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

#include "alternating.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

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

double purgeRound(int n) {
  fill(n);
  window->toDo().LoadToDoItems();
  window->seam->answerMessage(Answer::Yes, kQuestion);
  QPushButton* purge = window->form->findChild<QPushButton*>(QStringLiteral("cmdToDoPurge"));
  const double seconds = bench::timed([&] { purge->click(); });
  return stored() == n / 2 ? seconds : -1;
}

double rebuildRound(int n) {
  fill(n);
  return bench::timed([&] { window->toDo().LoadToDoItems(); });
}

// The purge as it was: per done item a delete and a re-read of the table.
double perRowPurgeRound(int n) {
  fill(n);
  Recordset rs;
  reopenToDoRecordset(rs, programVariables().strToDoConnect);
  QList<qlonglong> done;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext())
    if (readToDoItem(rs).done) done << readToDoItem(rs).index;
  const double seconds = bench::timed([&] {
    for (qlonglong index : done)
      if (findToDoItem(rs, index)) {
        rs.deleteCurrent();
        rs.requery();
      }
  });
  return stored() == n / 2 ? seconds : -1;
}

// The purge's DELETE, every item listed, as the sqlite3 shell runs it on
// a copy of the store.
double sqliteRound(const QString& sqlite3, const QString& copy, int n) {
  fill(n);
  QStringList indexes;
  {
    Database db(programVariables().strToDoConnect);
    for (const QVariantList& row : db.query(QStringLiteral("SELECT \"Index\" FROM ToDoItems")).rows)
      indexes << row.first().toString();
  }
  QFile::remove(copy);
  if (!QFile::copy(appPath(kToDoDatabase), copy)) return -1;
  const QByteArray sql = "BEGIN; DELETE FROM ToDoItems WHERE Done <> 0 AND \"Index\" IN (SELECT value FROM json_each('[" +
                         indexes.join(u',').toUtf8() + "]')); COMMIT;\n";
  QProcess run;
  const double seconds = bench::timed([&] {
    run.start(sqlite3, {copy});
    run.write(sql);
    run.closeWriteChannel();
    run.waitForFinished(-1);
  });
  if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) return -1;
  Database db(copy);
  return db.query(QStringLiteral("SELECT count(*) FROM ToDoItems")).rows.first().first().toInt() == n / 2 ? seconds
                                                                                                         : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir scratch;
  bench::useScratchProgramFolder(scratch, QStringLiteral(VXA_BUILD_PROGRAM_DIR));
  QApplication app(argc, argv);
  const int rounds = bench::roundsArgument(argc, argv, 5);
  const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
  if (sqlite3.isEmpty()) {
    std::fprintf(stderr, "needs the sqlite3 shell on the PATH\n");
    return 1;
  }
  const QString copy = scratch.filePath(QStringLiteral("copy-of-the-store.db"));
  Window shown;
  window = &shown;
  std::vector<bench::Contender> sides;
  for (int n : {1000, 2000, 10000}) {
    const QString size = QStringLiteral(", %1 items").arg(n);
    sides.push_back({QStringLiteral("Purge") + size, [n] { return purgeRound(n); }, {}});
    sides.push_back({QStringLiteral("sqlite3 DELETE") + size, [sqlite3, copy, n] { return sqliteRound(sqlite3, copy, n); }, {}});
    if (n <= 2000) sides.push_back({QStringLiteral("per-row purge") + size, [n] { return perRowPurgeRound(n); }, {}});
    else sides.push_back({QStringLiteral("rebuild") + size, [n] { return rebuildRound(n); }, {}});
  }
  const bool ran = bench::runAlternating(sides, rounds);
  window = nullptr;
  if (!ran) return 1;
  bench::registerTimes(sides);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%d alternating rounds:\n", rounds);
  for (const bench::Contender& side : sides) bench::printSpread(side);
  for (size_t first = 0; first + 2 < sides.size(); first += 3) {
    bench::printRatioOfMedians(sides[first], sides[first + 1]);
    bench::printRatioOfMedians(sides[first], sides[first + 2]);
  }
  return 0;
}
