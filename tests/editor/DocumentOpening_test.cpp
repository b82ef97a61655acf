// Opening a document: the steps run in their fixed order, and a step that
// fails is reported once and does not keep the later steps from running.
#include "editor/DocumentOpening.h"

#include "editor/Documents.h"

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
  bool fullPathInTitle() override { return false; }
  void setDocumentTitle(const QString&) override { record("setDocumentTitle"); }
  EditorLanguage* languageFor(LanguageKind) const override { return nullptr; }
  void setNavigationTreeMenuEnabled(bool enabled) override { record(enabled ? "treeMenuOn" : "treeMenuOff"); }
  void setCurrentFileKind(int) override {}
  void CheckSave() override { record("CheckSave"); }
  void updateUndoRedoButtons() override { record("updateUndoRedoButtons"); }

  // What the open announces is recorded among the host's calls.
  void follow(Documents& documents) {
    auto on = [&](auto signal, const char* call) {
      QObject::connect(&documents, signal, [this, call] { record(QString::fromLatin1(call)); });
    };
    on(&Documents::phraseServerClosing, "removePhraseTab");
    on(&Documents::phraseServerCleared, "disablePhraseLanguages");
    on(&Documents::statesCleared, "clearStateTree");
    on(&Documents::statesHidden, "hideStateSplitter");
    on(&Documents::scriptOpened, "compile");
    on(&Documents::includesOpened, "includesOpened");
    on(&Documents::openFinished, "relayout");
  }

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
  Documents documents;
  host.follow(documents);
  DocumentOpening opening({tabs, scriptEditor, phraseEditor, included, inherited, states}, files, host, documents);
  test::ScopedScriptedInteraction seam;

  host.failing = "compile";
  opening.LoadUpFile("/tui/Main.vxa");

  const QStringList expected{"resetJumpHistory", "closeExtraTabs",    "removePhraseTab", "setDocumentTitle",
                             "disablePhraseLanguages", "treeMenuOn", "compile",         "openExtraTabs",
                             "includesOpened",     "relayout"};
  EXPECT_EQ(host.calls, expected);
  EXPECT_EQ(scriptEditor.text(), "Main = JavaState\r\n{\r\n}\r\n");
  EXPECT_EQ(tabs.caption(1), "Main.vxa");
  EXPECT_EQ(seam->messages(), QStringList{"(error):13 (Type mismatch) in procedure LoadUpFile of Form Form1"});
}
