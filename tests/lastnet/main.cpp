// This test program runs under the IDE's own application, whose event
// dispatch is the last net under every handler; the other test programs run
// under a plain one (see support/test_main.cpp). Started with
// kRunAsTailwick, it is the log viewer instead (see tailwickprobe.h).
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/forms.h"
#include "shell/ProcedureNames.h"
#include "shell/ReportingApplication.h"
#include "support/scriptedinteraction.h"
#include "tailwickprobe.h"

// The tests here throw through Qt's own frames on purpose: that is what
// the last net is for. Qt is built without cleanup tables, so a string that
// a Qt frame holds on the way (a shortcut's or an event's text) is never
// freed when the throw passes it; the program itself reports the error and
// goes on, the leak is of the unwound frame. The leak check's stacks stop
// inside Qt, so only this program, where every test throws through Qt,
// passes over such strings.
extern "C" const char* __lsan_default_suppressions() { return "leak:QArrayData::allocate\n"; }

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 2 && qstrcmp(argv[1], vxa::test::kRunAsTailwick) == 0)
    return vxa::test::runTailwickWithAFailingTimer(argv[0]);
  testing::InitGoogleTest(&argc, argv);
  QTemporaryDir scratch;
  for (const char* folder : {"program", "registry"}) QDir(scratch.path()).mkpath(folder);
  qputenv("VXA_PROGRAM_FOLDER", (scratch.path() + "/program").toLocal8Bit());
  qputenv("VXA_REGISTRY_DIR", (scratch.path() + "/registry").toLocal8Bit());
  vxa::ReportingApplication app(argc, argv, vxa::mainWindowForm());
  vxa::setInteraction(std::make_shared<vxa::test::ScriptedInteraction>());
  vxa::setProcessEndHandler([](int code) { throw vxa::ProcessEnded{code}; });
  return RUN_ALL_TESTS();
}
