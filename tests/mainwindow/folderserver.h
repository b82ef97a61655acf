#pragma once
// A folder of the test's program folder stands in for the server: the main
// window is given a LocalServerFiles over it, and its mirror is LocalRoot
// beside it, so the document commands can be tested offline.
#include "mainwindow/Form1.h"
#include "support/localserverfiles.h"

#include <QString>

namespace vxa::test {

QString serverFile(const QString& serverPath);
// The folder that holds the server's files.
inline QString serverRoot() { return serverFile({}); }
QString mirrorFile(const QString& serverPath);

// Empties the program folder, settings and program variables, and puts the
// editor language files back, as a new installation has them.
void freshProgramWithLanguages();

}  // namespace vxa::test
