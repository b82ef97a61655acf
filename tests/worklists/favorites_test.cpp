// Favorite conversations: the key names that keep any path whole, the
// "Favorites" menu adding, refusing, opening through the usual open
// command, and the dialog that deletes them.
#include "worklists/WorkLists.h"
#include "platform/codeeditor.h"
#include "platform/remotenames.h"
#include "shell/ProgramVariables.h"
#include "shell/RegistryAPI.h"
#include "worklists/Favorites.h"
#include "worklists/frmManageFavorites.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "worklistsfixture.h"

using namespace vxa;
using test::kTui;

namespace {

TEST(Favorites, AnyPathIsAKeyNameAndComesBackWhole) {
  struct Case { QString path, keyName; } cases[] = {
      {kTui + "Main.vxa", kTui + "Main.vxa"},
      {"C:\\dir\\a.vxa", "C:%5Cdir%5Ca.vxa"},
      {"50%/x", "50%25/x"},
      {"a%5Cb", "a%255Cb"},
      // Bytes that are no UTF-8, which the store's text cannot hold; the
      // twin spelled with U+FFFD stays as it is.
      {remoteNameFromBytes("/t/sel\xFF.vxa"), "/t/sel%FF.vxa"},
      {remoteNameFromBytes("/t/sel\xEF\xBF\xBD.vxa"), QString::fromUtf8("/t/sel\xEF\xBF\xBD.vxa")},
      {remoteNameFromBytes("/t/%FF\xC0\xAF"), "/t/%25FF%C0%AF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(favoriteKeyName(c.path), c.keyName);
    // The round trip is compared as raw bytes rather than as QString, so names holding bytes that
    // are not UTF-8 must also survive the trip through favoriteKeyName and
    // favoritePathFromKeyName.
    EXPECT_EQ(remoteNameBytes(favoritePathFromKeyName(favoriteKeyName(c.path))), remoteNameBytes(c.path));
  }
}

class FavoritesTest : public test::WorkListsTest {
protected:
  FavoritesMenu& favorites() { return form->workLists().favorites(); }
  QStringList captions() {
    QStringList texts;
    // Separators are written as "-" so that a whole menu can be checked against one string list.
    for (QAction* a : favorites().mnuFavorites()) texts << (a->isSeparator() ? "-" : a->text());
    return texts;
  }
  // The index counts from the top of the menu: 0 adds, 1 manages, 2 is the separator, and saved
  // favorites start at 3.
  void choose(int index) { favorites().mnuFavorites()[index]->trigger(); }
};

TEST_F(FavoritesTest, TheFirstStartShowsTheFixedItemsBetweenOptionsAndWindows) {
  // The favorites key exists before anything is added, so the first start creates it.
  EXPECT_TRUE(bRegKeyExists(HKEY_LOCAL_MACHINE, favoritesKeyPath()));
  EXPECT_EQ(captions(), (QStringList{"Add Current Conversation As Favorite", "Manage Favorites", "-"}));
  const QList<QAction*> bar = form->menuBar()->actions();
  const qsizetype at = bar.indexOf(favorites().mnuFavoritesMenu()->menuAction());
  EXPECT_EQ(bar[at - 1], form->findChild<QMenu*>("mnuOptions")->menuAction());
  EXPECT_EQ(bar[at + 1], form->findChild<QMenu*>("mnuWindows")->menuAction());
  // The answer is queued before choose(1), because with no favorites the manage item only shows
  // this message.
  seam->answerMessage(Answer::OK, "No favorites to manage");
  choose(1);
}

TEST_F(FavoritesTest, AddingRefusesNoScriptAndTheSamePathInAnyCase) {
  const QString main = kTui + "Main.vxa";
  // With an empty current path, adding shows a message and stores nothing.
  programVariables().strCurrentScriptPath.clear();
  seam->answerMessage(Answer::OK, "No conversation loaded to save as a favorite");
  choose(0);
  EXPECT_TRUE(favoritePaths().isEmpty());

  programVariables().strCurrentScriptPath = main;
  choose(0);
  // The same path in upper case is refused, so duplicate checking ignores case.
  programVariables().strCurrentScriptPath = main.toUpper();
  seam->answerMessage(Answer::OK, "That favorite file is already used.");
  choose(0);
  // A backslash and an ampersand in the name test that key escaping and menu text keep the path
  // intact.
  const QString odd = kTui + "odd\\name & more.vxa";
  programVariables().strCurrentScriptPath = odd;
  choose(0);
  EXPECT_EQ(favoritePaths(), (QStringList{main, odd}));
  // Three fixed items plus two favorites give five; each favorite's data() holds its path,
  // whatever its caption shows.
  EXPECT_EQ(favorites().mnuFavorites().size(), 5);
  EXPECT_EQ(favorites().mnuFavorites()[4]->data().toString(), odd);

  // The menu comes back at the next start.
  form.reset();
  // The rebuilt window reads the favorites back from the registry, and index 3 shows the first one
  // added stays first.
  startWindow();
  EXPECT_EQ(favorites().mnuFavorites().size(), 5);
  EXPECT_EQ(favorites().mnuFavorites()[3]->data().toString(), main);
}

TEST_F(FavoritesTest, AFavoriteOpensThroughTheOpenCommandThatAsksFirst) {
  const QString other = kTui + "Other.vxa";
  programVariables().strCurrentScriptPath = other;
  choose(0);
  programVariables().strCurrentScriptPath = kTui + "Main.vxa";
  // Editing the script leaves a pending change, so opening a favorite must ask first.
  script().insertAt("edit ", 0, 0);
  const QString question = "There are pending changes in one of the open files.  Discard changes and open new file?";
  // Cancel must leave both the current path and the edited text as they were.
  seam->answerMessage(Answer::Cancel, question);
  choose(3);
  EXPECT_EQ(programVariables().strCurrentScriptPath, kTui + "Main.vxa");
  EXPECT_TRUE(script().lineText(0).startsWith("edit "));

  seam->answerMessage(Answer::OK, question);
  choose(3);
  EXPECT_EQ(programVariables().strCurrentScriptPath, other);
  // Every queued answer was consumed, so the question was asked exactly twice.
  EXPECT_TRUE(seam->allAnswersUsed());
}

TEST_F(FavoritesTest, TheDialogDeletesAndLeavesWhenAFavoriteVanished) {
  for (const QString& name : {"A.vxa", "B.vxa"}) {
    programVariables().strCurrentScriptPath = kTui + name;
    choose(0);
  }
  // The callback runs when choose(1) shows the dialog, letting the test drive it while it is open.
  seam->answerForm([&](QWidget* w) {
    auto& dialog = *static_cast<frmManageFavorites*>(w);
    EXPECT_EQ(dialog.windowTitle(), "Manage Favorites");
    ASSERT_EQ(dialog.listQueryNames()->count(), 2);
    dialog.listQueryNames()->setCurrentRow(0);
    seam->answerMessage(Answer::Yes, "Are you sure you want to delete the favorite: " + kTui + "A.vxa?");
    dialog.cmdDelete()->click();
    EXPECT_EQ(dialog.listQueryNames()->count(), 1);
    // The menu was rebuilt at once.
    EXPECT_EQ(favorites().mnuFavorites().size(), 4);
  });
  choose(1);
  EXPECT_EQ(favoritePaths(), QStringList{kTui + "B.vxa"});

  seam->answerForm([&](QWidget* w) {
    auto& dialog = *static_cast<frmManageFavorites*>(w);
    dialog.listQueryNames()->setCurrentRow(0);
    // The key is removed behind the dialog, so the selected row no longer matches the registry.
    DeleteRegKeyTree(HKEY_LOCAL_MACHINE, favoritesKeyPath() + "\\" + favoriteKeyName(kTui + "B.vxa"));
    seam->answerMessage(Answer::OK, "Could not find selected favorite in registry.  Exiting favorite manager.");
    dialog.cmdDelete()->click();
    // Failing to find the favorite closes the dialog rather than leaving a stale list.
    EXPECT_FALSE(dialog.isVisible());
  });
  choose(1);
  // With both favorites gone, the menu is back to its fixed items only.
  EXPECT_EQ(captions(), (QStringList{"Add Current Conversation As Favorite", "Manage Favorites", "-"}));
  EXPECT_TRUE(seam->allAnswersUsed());
}

}  // namespace
