// Opening a document: the steps run in their fixed order, and a step that
// fails is reported once and does not keep the later steps from running.
#include "editor/DocumentOpening.h"

#include "editor/EditorTabStrip.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/grid.h"
#include "support/localserverfiles.h"
#include "support/scriptedinteraction.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

class RecordingOpenHost : public OpenHost {
public:
  QStringList calls;
  QString failing;  // the call that throws, as a step of the open would

  void resetJumpHistory() override { record("resetJumpHistory"); }
  void closeExtraTabs() override { record("closeExtraTabs"); }
  void openExtraTabs() override { record("openExtraTabs"); }
  void removePhraseTab() override { record("removePhraseTab"); }
  bool fullPathInTitle() override { return false; }
  void setDocumentTitle(const QString&) override { record("setDocumentTitle"); }
  void disablePhraseLanguages() override { record("disablePhraseLanguages"); }
  EditorLanguage* languageFor(LanguageKind) const override { return nullptr; }
  void setNavigationTreeMenuEnabled(bool enabled) override { record(enabled ? "treeMenuOn" : "treeMenuOff"); }
  void hideStateSplitter() override { record("hideStateSplitter"); }
  void setCurrentFileKind(int) override {}
  void clearStateTree() override { record("clearStateTree"); }
  void compileCurrentScript() override { record("compile"); }
  void loadFunctionCalls() override { record("loadFunctionCalls"); }
  void addStateLinks() override { record("addStateLinks"); }
  void relayout() override { record("relayout"); }
  void CheckSave() override { record("CheckSave"); }
  void updateUndoRedoButtons() override { record("updateUndoRedoButtons"); }

private:
  void record(const QString& call) {
    calls << call;
    if (call == failing) throw RuntimeError(13, QStringLiteral("Type mismatch"));
  }
};

}  // namespace

TEST(DocumentOpening, StepsRunInOrderAndAFailedStepStopsNothingAfterIt) {
  QTemporaryDir server;
  QDir(server.path()).mkpath("tui");
  QFile script(server.path() + "/tui/Main.vxa");
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write("Main = JavaState\r\n{\r\n}\r\n");
  script.close();

  test::LocalServerFiles files(server.path());
  EditorTabStrip tabs;
  CodeEditor scriptEditor, phraseEditor;
  tabs.addTab(QStringLiteral("TAB1"), QString(), 1, &scriptEditor, TabDocument::Script);
  Grid included, inherited, states;
  RecordingOpenHost host;
  DocumentOpening opening({tabs, scriptEditor, phraseEditor, included, inherited, states}, files, host);
  test::ScopedScriptedInteraction seam;

  host.failing = "compile";
  opening.LoadUpFile("/tui/Main.vxa");

  const QStringList expected{"resetJumpHistory", "closeExtraTabs",    "removePhraseTab", "setDocumentTitle",
                             "disablePhraseLanguages", "treeMenuOn", "compile",         "openExtraTabs",
                             "loadFunctionCalls",  "addStateLinks",   "relayout"};
  EXPECT_EQ(host.calls, expected);
  EXPECT_EQ(scriptEditor.text(), "Main = JavaState\r\n{\r\n}\r\n");
  EXPECT_EQ(tabs.caption(1), "Main.vxa");
  EXPECT_EQ(seam->messages(), QStringList{"(error):13 (Type mismatch) in procedure LoadUpFile of Form Form1"});
}
