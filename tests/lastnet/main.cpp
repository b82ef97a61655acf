// This test program runs under the program's own application, whose event
// dispatch is the last net under every handler; the other test programs run
// under a plain one (see support/test_main.cpp).
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "mainwindow/QuindleApp.h"
#include "platform/forms.h"
#include "support/scriptedinteraction.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  QTemporaryDir scratch;
  for (const char* folder : {"program", "registry", "runtime"}) QDir(scratch.path()).mkpath(folder);
  qputenv("VXA_RUNTIME_DIR", (scratch.path() + "/runtime").toLocal8Bit());
  qputenv("VXA_PROGRAM_FOLDER", (scratch.path() + "/program").toLocal8Bit());
  qputenv("VXA_REGISTRY_DIR", (scratch.path() + "/registry").toLocal8Bit());
  vxa::QuindleApplication app(argc, argv);
  vxa::setInteraction(std::make_shared<vxa::test::ScriptedInteraction>());
  vxa::setProcessEndHandler([](int code) { throw vxa::ProcessEnded{code}; });
  return RUN_ALL_TESTS();
}
