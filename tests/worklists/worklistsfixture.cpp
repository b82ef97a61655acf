/*
 * Builds the shared start for the window tests: a fresh program with languages, a to-do database,
 * three scripts placed under kTui on the folder server, and a main window that has opened
 * Main.vxa. TearDown closes the window before it closes the to-do recordset.
 */
#include "editor/Editing.h"
#include "worklistsfixture.h"

#include "../mainwindow/folderserver.h"
#include "platform/forms.h"
#include "platform/recordset.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vxa::test {

// Creates the parent folder first, because QFile cannot open a file whose folder is missing.
// ASSERT_TRUE returns from this function when the open fails.
void putOnServer(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(serverFile(path)).path());
  QFile file(serverFile(path));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QByteArray numberedScript() {
  QByteArray script;
  for (int i = 0; i < 30; ++i)
    script += i == 12 ? QByteArray("Menu = PlayPhrase\r\n") : "line " + QByteArray::number(i) + "\r\n";
  return script;
}

void useToDoDatabase() {
  const QString path = appPath(kToDoDatabase);
  // The schema runs only when the file is missing, so an existing database keeps its rows. The
  // connect string is set either way.
  if (!QFileInfo::exists(path)) {
    QFile schema(QStringLiteral(VXA_SOURCE_DIR "/resources/schemas/ToDo.sql"));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    Database db(path, Database::OpenMode::CreateIfMissing);
    db.execute(QString::fromUtf8(schema.readAll()));
  }
  programVariables().strToDoConnect = kJetConnectPrefix + path;
}

void WorkListsTest::SetUp() {
  ASSERT_NO_FATAL_FAILURE(freshProgramWithLanguages());
  ASSERT_NO_FATAL_FAILURE(useToDoDatabase());
  putOnServer(kTui + "Main.vxa", numberedScript());
  putOnServer(kTui + "Other.vxa", numberedScript());
  putOnServer(kTui + "Inc.vxh", "a\r\nb\r\nc\r\n");
  startWindow();
}

void WorkListsTest::startWindow(bool reopensAFile) {
  form = std::make_unique<Form1>(server, compiler);
  if (!reopensAFile) seam->answerForm([](QWidget*) {});
  form->LoadUpMainForm();
  form->editing().opening().LoadUpFile(kTui + "Main.vxa");
  form->show();
  seam->clear();
}

void WorkListsTest::TearDown() {
  form.reset();
  if (programVariables().rsToDo) programVariables().rsToDo->close();
}

}  // namespace vxa::test
