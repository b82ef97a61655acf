#pragma once
// What the tests of the SSH console need: a program that has just started
// (no session windows, nothing open in the main window), the connection at
// start driven through the scripted seam, and plain access to server files
// that does not go through the code under test.
#include "remote/testserver_env.h"
#include "support/scriptedinteraction.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace vxa::test {

// Discards the session windows and the connection dialog, and wires a main
// window with nothing open, so the exit procedure ends the program without
// asking anything.
void startAsFreshProgram();

// Fills the connection dialog's boxes that are given (the others stay as the
// dialog loaded them) and presses OK, or Cancel.
struct DialogEntry {
  std::optional<QString> host, user, password;
  bool ok = true;
};
ScriptedInteraction::FormScript answerConnectionDialog(const DialogEntry& entry);

// Server files through a session of their own, trusting the server.
QByteArray readServerFile(const QString& path);
bool writeServerFile(const QString& path, const QByteArray& bytes, quint32 mode = 0644);
void removeServerFile(const QString& path);
bool serverFileExists(const QString& path);
quint32 serverFileMode(const QString& path);

// The arguments of the compile stub's last run, as its log on the server
// recorded them.
QStringList lastStubArguments();

// A test against the server that starts as a fresh program with the compile
// stub in its program folder.
class ConsoleTest : public RemoteTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // The connection at start as a user who enters the test server's login
  // and, on first contact, trusts its key.
  void connectAsUser(bool firstContact = true);

  ScopedScriptedInteraction seam;
};

}  // namespace vxa::test
