#pragma once
// A folder of the test's program folder stands in for the server: the main
// window's SFTP hooks read it, and its mirror is LocalRoot beside it, so the
// document commands can be tested offline.
#include "mainwindow/Form1.h"

#include <QString>

namespace vxa::test {

QString serverFile(const QString& serverPath);
QString mirrorFile(const QString& serverPath);

// Empties the program folder, settings and program variables, and puts the
// editor language files back, as a new installation has them.
void freshProgramWithLanguages();

// Installs the existence test, the mirror mapping and the two fetches.
void installFolderServerReads(MainFormHooks& hooks);

}  // namespace vxa::test
