#pragma once
// The main window offscreen over a folder that stands in for the server,
// with a fresh to-do database made from the program's schema: the window
// tests of the to-do list, the templates and the favorites start here.
#include "mainwindow/Form1.h"
#include "platform/codeeditor.h"
#include "../mainwindow/folderserver.h"
#include "support/localserverfiles.h"
#include "support/recordingcompilerunner.h"
#include "support/scriptedinteraction.h"

#include <QString>
#include <QVariantList>
#include <gtest/gtest.h>
#include <memory>

namespace vxa::test {

inline const QString kTui = QStringLiteral("/opt/quarnel/sombreline/share/tui/");

void putOnServer(const QString& path, const QByteArray& bytes);
// Thirty numbered lines, CR LF each; line 12 holds the state "Menu".
QByteArray numberedScript();
// Creates the to-do database from the schema when it is missing and points
// the program at it.
void useToDoDatabase();

class WorkListsTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // A window set up and showing Main.vxa, as after a start. A start that
  // reopens the file stored at the last exit asks for no file first.
  void startWindow(bool reopensAFile = false);
  // The window's script pane.
  CodeEditor& script() { return *form->findChild<CodeEditor*>(QStringLiteral("CodeMaxVXA")); }

  ScopedScriptedInteraction seam;
  LocalServerFiles server{serverRoot()};
  RecordingCompileRunner compiler;
  std::unique_ptr<Form1> form;
};

}  // namespace vxa::test
