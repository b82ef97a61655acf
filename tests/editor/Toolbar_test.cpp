// The toolbar's buttons, their one-at-a-time rule and the checked playing
// of a prompt's wave.
#include "editor/EditorCommands.h"
#include "editor/PromptWave.h"
#include "editor/ToolbarCommands.h"
#include "platform/process.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "editorfixture.h"

using namespace vxa;

TEST(Toolbar, EveryButtonCarriesItsKeyAndAnAccessibleName) {
  QToolBar toolbar;
  addToolbarButtons(&toolbar, [](const QString&) { return QIcon(); });
  int buttons = 0;
  for (const ToolbarButton& b : toolbarButtons()) {
    QAction* action = toolbar.findChild<QAction*>(b.key);
    ASSERT_NE(action, nullptr) << b.key;
    if (b.separator) continue;
    ++buttons;
    auto* widget = toolbar.findChild<QToolButton*>(b.key);
    ASSERT_NE(widget, nullptr) << b.key;
    EXPECT_FALSE(widget->accessibleName().isEmpty()) << b.key;
    EXPECT_EQ(action->toolTip(), QString::fromLatin1(b.toolTip).isEmpty() ? action->text() : b.toolTip);
  }
  EXPECT_EQ(buttons, 32);
  EXPECT_EQ(toolbar.findChild<QToolButton*>("FileSearch")->accessibleName(), "Search across files");
  EXPECT_EQ(toolbar.findChild<QToolButton*>("Cut")->accessibleName(), "Cut Selected Text");
}

namespace {

class Host : public EditorCommandHost {
public:
  explicit Host(test::EditorTabs& t) : t_(t) {}
  CodeEditor* activeEditor() override { return vxa::activeEditor(t_.tabs); }
  CodeEditor* scriptEditor() override { return &t_.editor(1); }
  QList<CodeEditor*> allEditors() override { return {&t_.editor(1), &t_.editor(2)}; }
  void UpdateUndoRedoButtons() override { calls << "undoRedoButtons"; }
  QStringList calls;

private:
  test::EditorTabs& t_;
};

// Each key answered by another subsystem records its own name.
void recordKeys(ToolbarDispatch& toolbar, Host& host, const QStringList& keys) {
  for (const QString& key : keys) toolbar.setCommand(key, [&host, key] { host.calls << key; });
}

}  // namespace

TEST(Toolbar, KeysGoToTheirCommands) {
  test::ScopedScriptedInteraction seam;
  test::EditorTabs t({"a\n", "b\n"});
  Host host(t);
  EditorCommands commands(host);
  QObject owner;
  CommandBusyGuard busy(&owner);
  ToolbarDispatch toolbar(commands, busy);
  recordKeys(toolbar, host, {"OpenFile", "Save", "Back", "ShowXML"});
  toolbar.setCommand("ShowXML", [&] { host.calls << "replaced"; });

  for (const char* key : {"OpenFile", "Save", "Undo", "Back", "ShowXML"}) toolbar.Toolbar1_ButtonClick(key);
  EXPECT_EQ(host.calls, QStringList({"OpenFile", "Save", "undoRedoButtons", "Back", "replaced"}));

  toolbar.Toolbar1_ButtonClick("SetBookmark");
  EXPECT_EQ(t.editor(1).bookmarks(), QList<int>{0});
  toolbar.Toolbar1_ButtonClick("ClearBookmarks");
  EXPECT_TRUE(t.editor(1).bookmarks().isEmpty());

  // An unknown key is shown as it stands.
  seam->answerMessage(Answer::OK, "save");
  toolbar.Toolbar1_ButtonClick("save");  // keys compare exactly
  seam->answerMessage(Answer::OK, "Tailwick");
  toolbar.Toolbar1_ButtonClick("Tailwick");  // nobody answers it here
}

TEST(Toolbar, OneDocumentCommandAtATime) {
  test::ScopedScriptedInteraction seam;
  test::EditorTabs t({"a\n"});
  Host host(t);
  EditorCommands commands(host);
  QToolBar bar;
  addToolbarButtons(&bar, [](const QString&) { return QIcon(); });
  CommandBusyGuard busy(&bar);
  for (const ToolbarButton& b : toolbarButtons())
    if (b.oneAtATime) busy.guard(bar.findChild<QAction*>(b.key));
  QAction* save = bar.findChild<QAction*>("Save");
  QAction* compile = bar.findChild<QAction*>("SyntaxCheck");
  QAction* undo = bar.findChild<QAction*>("Undo");
  save->setEnabled(false);  // nothing modified
  ToolbarDispatch toolbar(commands, busy);
  recordKeys(toolbar, host, {"SyntaxCheck", "Back"});

  // While a save runs (and processes events), a second save or a compile
  // cannot start; what is not a document command still works.
  QStringList during;
  toolbar.setCommand("Save", [&] {
    host.calls << "Save";
    during << QString::number(compile->isEnabled()) << QString::number(undo->isEnabled());
    save->setEnabled(true);  // the editor's state changes meanwhile
    toolbar.Toolbar1_ButtonClick("Save");
    toolbar.Toolbar1_ButtonClick("SyntaxCheck");
    toolbar.Toolbar1_ButtonClick("Back");
    during << QString::number(save->isEnabled());
    save->setEnabled(false);
  });
  save->setEnabled(true);
  toolbar.Toolbar1_ButtonClick("Save");
  EXPECT_EQ(during, QStringList({"0", "1", "0"}));
  EXPECT_EQ(host.calls, QStringList({"Save", "Back"}));
  // Afterwards every button shows its own state again.
  EXPECT_TRUE(compile->isEnabled());
  EXPECT_FALSE(save->isEnabled());
  toolbar.Toolbar1_ButtonClick("SyntaxCheck");
  EXPECT_EQ(host.calls.last(), "SyntaxCheck");
}

TEST(PromptWave, OnlyAWaveInsideTheMirrorReachesThePlayer) {
  test::ScopedScriptedInteraction seam;
  struct Starter : ProcessStarter {
    qint64 start(const QString&, const QStringList&) override { return 1; }
    qint64 startDetached(const QString&, const QStringList&) override { return 1; }
    bool wait(qint64, int) override { return true; }
    bool openDocument(const QString& path) override {
      opened << path;
      return true;
    }
    QStringList opened;
  };
  auto starter = std::make_shared<Starter>();
  auto previous = setProcessStarter(starter);
  QTemporaryDir dir;
  const QString root = dir.filePath("LocalRoot");
  QMap<QString, QByteArray> server{
      {"/p/ENU/Welcome.wav", QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16)},
      {"/p/ENU/prompt.ini", "[Welcome]\nText=Hi\n"},
  };
  QStringList fetched;
  const WaveFetch fetch = [&](const QString& serverPath, const QString& local) {
    fetched << serverPath;
    if (!server.contains(serverPath)) return false;
    QFile file(local);
    return file.open(QIODevice::WriteOnly) && file.write(server[serverPath]) > 0;
  };

  EXPECT_TRUE(bPlayPromptWave(root, "/p/ENU/Welcome.wav", fetch));
  EXPECT_EQ(starter->opened, QStringList{root + "/p/ENU/Welcome.wav"});
  seam->answerMessage(Answer::OK, kNotAWaveText + "/p/ENU/prompt.ini");
  EXPECT_FALSE(bPlayPromptWave(root, "/p/ENU/prompt.ini", fetch));
  seam->answerMessage(Answer::OK, QStringLiteral("This path lies outside the local file root: /p/../../etc/passwd"));
  EXPECT_FALSE(bPlayPromptWave(root, "/p/../../etc/passwd", fetch));
  seam->answerMessage(Answer::OK, kWaveNotFetchedText + "/p/ENU/Missing.wav");
  EXPECT_FALSE(bPlayPromptWave(root, "/p/ENU/Missing.wav", fetch));
  EXPECT_EQ(starter->opened.size(), 1);
  EXPECT_FALSE(fetched.contains("/p/../../etc/passwd"));
  setProcessStarter(previous);
}
