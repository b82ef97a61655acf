// The editing keys of the toolbars and the checked playing of a prompt's
// wave.
#include "editor/EditorCommands.h"
#include "editor/PromptWave.h"
#include "editor/ToolbarCommands.h"
#include "editor/ToolbarImages.h"
#include "platform/process.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "editorfixture.h"

using namespace vxa;

namespace {

// Gives the editing commands the fixture's tabs and records each refresh of the undo and redo
// buttons.
class Host : public EditorCommandHost {
public:
  explicit Host(test::EditorTabs& t) : t_(t) {}
  CodeEditor* activeEditor() override { return vxa::activeEditor(t_.tabs); }
  CodeEditor* scriptEditor() override { return &t_.editor(1); }
  // Only the script and phrase editors count as all editors here.
  QList<CodeEditor*> allEditors() override { return {&t_.editor(1), &t_.editor(2)}; }
  void UpdateUndoRedoButtons() override { calls << "undoRedoButtons"; }
  QStringList calls;

private:
  test::EditorTabs& t_;
};

}  // namespace

// The main window's editing commands come from one table: each runs its
// editor command.
TEST(Toolbar, EditingKeysRunTheirEditorCommands) {
  test::ScopedScriptedInteraction seam;
  test::EditorTabs t({"a\n", "b\n"});
  Host host(t);
  EditorCommands commands(host);
  QObject owner;
  MainCommands main(&owner);
  // Connects each editing command of the main window to its EditorCommands handler.
  setEditingHandlers(main, commands);

  // Undo still asks for the undo and redo buttons to be refreshed.
  main.undo.run();
  EXPECT_EQ(host.calls, QStringList{"undoRedoButtons"});
  main.setBookmark.run();
  EXPECT_EQ(t.editor(1).bookmarks(), QList<int>{0});
  main.clearBookmarks.run();
  EXPECT_TRUE(t.editor(1).bookmarks().isEmpty());
  // Every key in the table must have a handler on its main command; a failure names the command's
  // button.
  for (const EditingKey& k : editingKeys())
    EXPECT_TRUE((main.*k.mainCommand).hasHandler()) << (main.*k.mainCommand).button().objectName().toStdString();
}

// Every command names its picture where it is registered, and the image
// list holds each one: a name it lacks would leave a button without one.
TEST(Toolbar, EveryRegisteredCommandsPictureIsInTheImageList) {
  QObject owner;
  MainCommands main(&owner);
  // Every command that MainCommands registers is checked, so a picture name missing from the list
  // fails here.
  for (const Command* command : main.all()) {
    const QString image = QString::fromLatin1(command->definition().imageName());
    EXPECT_TRUE(findToolbarImage(image).has_value()) << image.toStdString();
    EXPECT_FALSE(toolbarImage(image).isNull()) << image.toStdString();
  }
  // The tester's keys of its own.
  for (const char* image : {"RunFunction", "Reload"}) EXPECT_TRUE(findToolbarImage(image).has_value()) << image;
  // An unknown name is no made-up letter: nothing is found.
  EXPECT_FALSE(findToolbarImage("NoSuchPicture").has_value());
  EXPECT_TRUE(toolbarImage("NoSuchPicture").isNull());
  // removeDuplicates returns how many entries it removed, so 0 means every image name is unique.
  EXPECT_EQ(toolbarImageNames().removeDuplicates(), 0);
}

TEST(PromptWave, OnlyAWaveInsideTheMirrorReachesThePlayer) {
  test::ScopedScriptedInteraction seam;
  // This process starter records each document it is asked to open and reports success for every
  // call.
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
  // The previous starter is kept so it can be put back at the end.
  auto previous = setProcessStarter(starter);
  QTemporaryDir dir;
  const QString root = dir.filePath("LocalRoot");
  // The server holds a 16-byte wave file and a text file in the same folder.
  QMap<QString, QByteArray> server{
      {"/p/ENU/Welcome.wav", QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16)},
      {"/p/ENU/prompt.ini", "[Welcome]\nText=Hi\n"},
  };
  QStringList fetched;
  // Writes the server's bytes to the local path, and returns false for a file the server lacks or
  // a write that fails.
  const WaveFetch fetch = [&](const QString& serverPath, const QString& local) {
    fetched << serverPath;
    if (!server.contains(serverPath)) return false;
    QFile file(local);
    return file.open(QIODevice::WriteOnly) && file.write(server[serverPath]) > 0;
  };

  // The wave is fetched to its path under the local root and then opened from there.
  EXPECT_TRUE(bPlayPromptWave(root, "/p/ENU/Welcome.wav", fetch));
  EXPECT_EQ(starter->opened, QStringList{root + "/p/ENU/Welcome.wav"});
  seam->answerMessage(Answer::OK, kNotAWaveText + "/p/ENU/prompt.ini");
  EXPECT_FALSE(bPlayPromptWave(root, "/p/ENU/prompt.ini", fetch));
  seam->answerMessage(Answer::OK, QStringLiteral("This path lies outside the local file root: /p/../../etc/passwd"));
  // A path that climbs out of the local root is refused before any fetch, as the last check shows.
  EXPECT_FALSE(bPlayPromptWave(root, "/p/../../etc/passwd", fetch));
  seam->answerMessage(Answer::OK, kWaveNotFetchedText + "/p/ENU/Missing.wav");
  EXPECT_FALSE(bPlayPromptWave(root, "/p/ENU/Missing.wav", fetch));
  // Only the first wave reached the player.
  EXPECT_EQ(starter->opened.size(), 1);
  EXPECT_FALSE(fetched.contains("/p/../../etc/passwd"));
  // Puts the previous starter back for the tests that follow.
  setProcessStarter(previous);
}
