// The compiled-XML view and the graph tool, over the program folder's
// compile work file.
#include "compile/CompiledXmlView.h"
#include "compile/CompileWorkFiles.h"
#include "compile/GraphTool.h"
#include "platform/process.h"
#include "support/scriptedinteraction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vxa {
namespace {

// Creates any missing parent folders first, so a path in a folder that does not exist yet can be
// written. A failed open ends only this helper through the fatal assertion, and the calling test
// carries on.
void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Gives an empty array when the file cannot be opened, so showing a missing file records just
// "show ".
QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The test is the main window: it records the steps asked of it.
class CompiledXmlViewTest : public ::testing::Test, public CompiledXmlViewHost {
protected:
  // Removes the shared compile work file so each test starts with no earlier compile result;
  // TearDown removes it again so none is left for later tests.
  void SetUp() override { QFile::remove(xmlPath); }
  bool bUnsavedEdits() override { return unsavedEdits; }
  void saveActiveFile() override { steps << "save"; }
  QString strCurrentScriptPath() override { return script; }
  // Stands in for the compile. It records whether a result was already on disk, then writes
  // compiledXml only when it is non-empty, so an empty compiledXml models a script that does not
  // compile and leaves no new XML.
  void CheckScriptSyntax() override {
    steps << (QFileInfo::exists(xmlPath) ? "compile over an old result" : "compile");
    if (!compiledXml.isEmpty()) writeFile(xmlPath, compiledXml);
  }
  void showReadOnly(const QString& path) override { steps << "show " + readFile(path); }
  void TearDown() override { QFile::remove(xmlPath); }

  test::ScopedScriptedInteraction seam;
  // The same work-file path that GetXML reads, so what CheckScriptSyntax writes here is what the
  // view shows.
  const QString xmlPath = compileWorkFilePath(kXMLConvCompileXml);
  // The fixture itself, passed to GetXML as the host whose overrides record each step.
  CompiledXmlViewHost& host = *this;
  bool unsavedEdits = false;
  QString script = "/opt/quarnel/sombreline/share/tui/MainMenu.vxa";
  QByteArray compiledXml;
  QStringList steps;
};

// The plain "compile" step, rather than "compile over an old result", shows that GetXML removes
// the "<old/>" file before compiling, and that it saves before it compiles.
TEST_F(CompiledXmlViewTest, EditsAreSavedFirstAndOnlyTheFreshXmlIsShown) {
  unsavedEdits = true;
  writeFile(xmlPath, "<old/>");
  compiledXml = "<fresh/>";
  GetXML(host);
  EXPECT_EQ(steps, (QStringList{"save", "compile", "show <fresh/>"}));

  // A script that does not compile: its message, never the earlier XML.
  steps.clear();
  unsavedEdits = false;
  compiledXml.clear();
  // The expected message is answered with OK; the only step is the compile, so the "<fresh/>" file
  // from the first run is never shown.
  seam->answerMessage(Answer::OK, kXmlNotGeneratedText);
  GetXML(host);
  EXPECT_EQ(steps, QStringList{"compile"});
}

// An empty script path stands for no loaded script: the save still happens, the no-script message
// is answered, and CheckScriptSyntax is never reached.
TEST_F(CompiledXmlViewTest, WithoutAScriptTheEditsAreStillSavedAndNothingIsCompiled) {
  unsavedEdits = true;
  script.clear();
  seam->answerMessage(Answer::OK, kNoScriptFileLoadedText);
  GetXML(host);
  EXPECT_EQ(steps, QStringList{"save"});
}

// Records what would have been started.
class RecordingStarter : public ProcessStarter {
public:
  // Only startDetached records a call, as the program followed by its arguments, and reports 1;
  // every other call returns a fixed value.
  qint64 start(const QString&, const QStringList&) override { return 0; }
  qint64 startDetached(const QString& program, const QStringList& arguments) override {
    started << QStringList{program} + arguments;
    return 1;
  }
  bool wait(qint64, int) override { return true; }
  bool openDocument(const QString&) override { return false; }
  QList<QStringList> started;
};

TEST(GraphTool, StartsOnlyWhenInstalledAndOnlyOnACompiledConversation) {
  test::ScopedScriptedInteraction seam;
  auto starter = std::make_shared<RecordingStarter>();
  // The previous starter is kept and put back at the end, so the recorder does not stay installed
  // for later tests.
  auto previous = setProcessStarter(starter);
  QTemporaryDir dir;
  const QString tool = dir.filePath("grapher/VXAGrapher");
  const QString folder = dir.filePath("program folder");
  QDir().mkpath(folder);

  // Not installed: nothing at all, even with a compiled conversation.
  writeFile(folder + "/" + kXMLConvCompileXml, "<Script/>");
  // An empty tool path and a tool path with no file behind it both start nothing and show no
  // message, even though the compiled work file is present.
  ShowGraph(QString(), folder);
  ShowGraph(tool, folder);
  EXPECT_TRUE(starter->started.isEmpty());
  EXPECT_TRUE(seam->messages().isEmpty());

  // Installed: the program folder, blanks and all, as its one argument.
  writeFile(tool, "#!/bin/sh\n");
  // With the tool file present, one detached start is recorded, with the folder as a single
  // argument, blank included.
  ShowGraph(tool, folder);
  EXPECT_EQ(starter->started, (QList<QStringList>{{tool, folder}}));

  // Without the work file, the needs-compile message is answered and no second start is recorded.
  QFile::remove(folder + "/" + kXMLConvCompileXml);
  seam->answerMessage(Answer::OK, kGraphNeedsCompileText);
  ShowGraph(tool, folder);
  EXPECT_EQ(starter->started.size(), 1);
  setProcessStarter(previous);
}

}  // namespace
}  // namespace vxa
