// Every test program runs with Qt's offscreen platform and its own scratch
// program folder and registry store, so nothing needs a display and no test
// touches the user's settings.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/forms.h"
#include "support/scriptedinteraction.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  QTemporaryDir scratch;
  QDir(scratch.path()).mkpath("program");
  QDir(scratch.path()).mkpath("registry");
  if (qEnvironmentVariableIsEmpty("VXA_PROGRAM_FOLDER"))
    qputenv("VXA_PROGRAM_FOLDER", (scratch.path() + "/program").toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("VXA_REGISTRY_DIR"))
    qputenv("VXA_REGISTRY_DIR", (scratch.path() + "/registry").toLocal8Bit());
  // The program folder is a scratch one; the phrase runner is the build's.
  if (qEnvironmentVariableIsEmpty("VXA_PHRASE_RUNNER"))
    qputenv("VXA_PHRASE_RUNNER", VXA_BUILD_PROGRAM_DIR "/PhraseRunner");
  QApplication app(argc, argv);
  // A message box or dialog that no test scripted fails that test; the
  // real dialogs would wait offscreen for a click that never comes.
  vxa::setInteraction(std::make_shared<vxa::test::ScriptedInteraction>());
  // A test that reaches the immediate end of the process sees an exception.
  vxa::setProcessEndHandler([](int code) { throw vxa::ProcessEnded{code}; });
  return RUN_ALL_TESTS();
}
