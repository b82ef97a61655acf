#pragma once
// What the end-to-end tests of the IDE share: a program folder laid out as
// the build lays it out, a fresh program for every start, the connection
// dialog at start answered with the test server's login, and the remote
// file picker answered as a user would answer it.
#include "remote/consolefixture.h"

#include <QByteArray>
#include <QString>

namespace vxa {
class EditorTabStrip;
}

namespace vxa::test {

inline const QString kTui = QStringLiteral("/opt/quarnel/sombreline/share/tui/");

class QuindleAppTest : public RemoteTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // What a new process would have: no windows, no sessions, no lock.
  void freshProgram();
  // The connection at start: the dialog is filled with the test server's
  // login and, on first contact, its key is trusted.
  void answerConnection(bool firstContact);
  // The picker lists the folder it starts in (folders first, ".." on top);
  // the user selects the file's row and presses Select, or Cancel for "".
  void answerPicker(const QString& choice, const QString& expectedStart);
  // Starts the program, picks the script in the picker that start-up shows
  // and checks it is open in tab 1. The seam is cleared afterwards; what the
  // start showed besides the host-key question is kept in startMessages.
  void startAndOpen(const QString& script, bool firstContact = true);

  EditorTabStrip& tabs();

  ScopedScriptedInteraction seam;
  QStringList startMessages;
};

// A test that works on a conversation of its own, a copy of MainMenu.vxa
// laid on the server at the given path, so the samples stay as they are.
class OwnScriptAppTest : public QuindleAppTest {
protected:
  explicit OwnScriptAppTest(const QString& script) : script_(script) {}
  void SetUp() override;
  void TearDown() override;

  // MainMenu.vxa as the server held it.
  QByteArray original;

private:
  QString script_;
};

}  // namespace vxa::test
