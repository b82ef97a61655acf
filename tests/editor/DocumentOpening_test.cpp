// Opening a document: whichever step fails, the user gets the document in
// tab 1 and a window in the state a successful open leaves, but for what
// the failed step itself does, and one message for the failure.
#include "editor/DocumentOpening.h"

#include "editor/Documents.h"

#include "editor/EditorTabStrip.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/grid.h"
#include "shell/ProgramVariables.h"
#include "support/localserverfiles.h"
#include "support/scriptedinteraction.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

// What the user sees of the parts of the main window that opening asks for.
struct ShownWindow {
  // The defaults stand for the window before any open. The first test's `before` is a default
  // ShownWindow, so a failed step's field falls back to these values.
  bool backHasSomewhereToGo = true;
  bool extraTabsOpen = false;
  bool phraseTabShown = true;
  bool phraseLanguagesEnabled = true;
  bool navigationTreeMenuEnabled = false;
  bool statesCompiled = false;
  bool functionRowsListed = false;
  bool stateLinksShown = false;
  bool laidOut = false;
  QString title;
  // The defaulted comparison covers every field, title included, so EXPECT_EQ on a whole
  // ShownWindow catches any part changed or left alone by mistake.
  bool operator==(const ShownWindow&) const = default;
};

// Lets gtest print both windows field by field when an EXPECT_EQ on them fails.
std::ostream& operator<<(std::ostream& out, const ShownWindow& w) {
  return out << "{back " << w.backHasSomewhereToGo << ", extra tabs " << w.extraTabsOpen << ", phrase tab "
             << w.phraseTabShown << ", phrase languages " << w.phraseLanguagesEnabled << ", tree menu "
             << w.navigationTreeMenuEnabled << ", compiled " << w.statesCompiled << ", function rows "
             << w.functionRowsListed << ", state links " << w.stateLinksShown << ", laid out " << w.laidOut
             << ", title \"" << w.title.toStdString() << "\"}";
}

// A window whose part named `failing` raises an error when the open asks it
// for something or announces what it follows, as a step of the open may.
class ShowingOpenHost : public OpenHost {
public:
  ShownWindow shown;
  // Only a part whose name equals this string throws. Every name passed to change is a non-empty
  // literal, so the default value makes no step fail.
  QString failing;

  // Only this call and setDocumentTitle among the direct host calls go through change, so they are
  // the only host calls a case can make fail. The extra tabs and the tree menu always take effect.
  void resetJumpHistory() override { change("resetJumpHistory", [&] { shown.backHasSomewhereToGo = false; }); }
  void closeExtraTabs() override { shown.extraTabsOpen = false; }
  void openExtraTabs() override { shown.extraTabsOpen = true; }
  // With false the title takes the file-name form, which is why afterTheOpen expects "VXA Studio
  // Quindle - Main.vxa".
  bool fullPathInTitle() override { return false; }
  void setDocumentTitle(const QString& title) override { change("setDocumentTitle", [&] { shown.title = title; }); }
  EditorLanguage* languageFor(LanguageKind) const override { return nullptr; }
  void setNavigationTreeMenuEnabled(bool enabled) override { shown.navigationTreeMenuEnabled = enabled; }
  void setCurrentFileKind(int) override {}
  void CheckSave() override {}
  void UpdateUndoRedoButtons() override {}

  // The parts of the window that follow what the open announces.
  void follow(Documents& documents) {
    // Each announcement reaches its part through change, so the part named in failing throws from
    // inside the announcement itself, as a failing listener of the window would.
    auto on = [&](Announcement<QString>& news, const char* part, std::function<void()> effect) {
      // part and effect are captured by value because they must outlive this call. In every test
      // the host is declared before the Documents, so it outlives the listeners that capture this.
      news.listen(nullptr, [this, part, effect](const QString&) { change(part, effect); });
    };
    on(documents.phraseServerClosing, "removePhraseTab", [this] { shown.phraseTabShown = false; });
    on(documents.phraseServerCleared, "disablePhraseLanguages", [this] { shown.phraseLanguagesEnabled = false; });
    on(documents.scriptOpened, "compile", [this] { shown.statesCompiled = true; });
    // One announcement drives two fields, so the includesOpened case restores both of them.
    on(documents.includesOpened, "includesOpened", [this] {
      shown.functionRowsListed = true;
      shown.stateLinksShown = true;
    });
    on(documents.openFinished, "relayout", [this] { shown.laidOut = true; });
  }


private:
  void change(const char* part, const std::function<void()>& effect) {
    // Error 13 "Type mismatch" is what the tests expect LoadUpFile to report as "(error):13 (Type
    // mismatch) in procedure LoadUpFile of Form Form1".
    if (failing == QLatin1String(part)) throw RuntimeError(13, QStringLiteral("Type mismatch"));
    effect();
  }
};

// The window after a good open. Back has nowhere to go, the extra tabs are open, the phrase tab is
// removed and its languages are disabled, the tree menu is enabled, the states are compiled, the
// includes are listed and the window is laid out.
ShownWindow afterTheOpen() {
  ShownWindow w;
  w.backHasSomewhereToGo = false;
  w.extraTabsOpen = true;
  w.phraseTabShown = false;
  w.phraseLanguagesEnabled = false;
  w.navigationTreeMenuEnabled = true;
  w.statesCompiled = true;
  w.functionRowsListed = true;
  w.stateLinksShown = true;
  w.laidOut = true;
  w.title = QStringLiteral("VXA Studio Quindle - Main.vxa");
  return w;
}

// The server's one conversation, /tui/Main.vxa, as both tests open it.
bool writeMainScript(const QString& serverRoot) {
  // mkpath creates the tui folder under the server root. The script is written with CRLF line
  // ends, and the tests expect exactly these bytes in the script editor.
  QDir(serverRoot).mkpath("tui");
  QFile file(serverRoot + "/tui/Main.vxa");
  return file.open(QIODevice::WriteOnly) && file.write("Main = JavaState\r\n{\r\n}\r\n") > 0;
}

}  // namespace

TEST(DocumentOpening, AFailedStepLeavesEverythingElseTheUserSeesAsAfterAGoodOpen) {
  QTemporaryDir server;
  ASSERT_TRUE(writeMainScript(server.path()));
  test::LocalServerFiles files(server.path());

  const ShownWindow good = afterTheOpen();
  struct Case {
    const char* failing;
    // What the user misses: the failed step's own part, as it was before.
    std::function<void(ShownWindow&)> missing;
  };
  const ShownWindow before;
  // The empty name is the control case: nothing fails and the full good window is expected. Each
  // other name makes exactly one step throw.
  const std::vector<Case> cases{
      {"", [](ShownWindow&) {}},
      {"resetJumpHistory", [&](ShownWindow& w) { w.backHasSomewhereToGo = before.backHasSomewhereToGo; }},
      {"removePhraseTab", [&](ShownWindow& w) { w.phraseTabShown = before.phraseTabShown; }},
      {"setDocumentTitle", [&](ShownWindow& w) { w.title = before.title; }},
      {"disablePhraseLanguages", [&](ShownWindow& w) { w.phraseLanguagesEnabled = before.phraseLanguagesEnabled; }},
      {"compile", [&](ShownWindow& w) { w.statesCompiled = before.statesCompiled; }},
      {"includesOpened",
       [&](ShownWindow& w) {
         w.functionRowsListed = before.functionRowsListed;
         w.stateLinksShown = before.stateLinksShown;
       }},
      {"relayout", [&](ShownWindow& w) { w.laidOut = before.laidOut; }},
  };
  // Each case builds fresh tabs, editors, grids, host and Documents, so nothing a failed open left
  // behind carries into the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    EditorTabStrip tabs;
    CodeEditor scriptEditor, phraseEditor;
    // Tab 1 holds the script editor that LoadUpFile fills. The caption check at the end reads this
    // tab.
    tabs.addTab(QStringLiteral("TAB1"), QString(), 1, &scriptEditor, TabDocument::Script);
    Grid included, inherited, states;
    ShowingOpenHost host;
    host.failing = QString::fromLatin1(c.failing);
    Documents documents;
    // The listeners have to be in place before LoadUpFile announces anything, or the parts would
    // never change.
    host.follow(documents);
    DocumentOpening opening({tabs, scriptEditor, phraseEditor, included, inherited, states}, files, host, documents);
    test::ScopedScriptedInteraction seam;
    // One OK answer is queued for the single error message of a failing step. The control case
    // queues none, because it expects no message.
    if (*c.failing) seam->answerMessage(Answer::OK, "(error):13 (Type mismatch) in procedure LoadUpFile of Form Form1");

    // There is no try here: LoadUpFile must contain the step's error itself and still carry out
    // every other step.
    opening.LoadUpFile("/tui/Main.vxa");

    // The expected window is the good one with only the failed step's own part put back to how it
    // was before.
    ShownWindow expected = good;
    c.missing(expected);
    EXPECT_EQ(host.shown, expected);
    EXPECT_EQ(scriptEditor.text(), "Main = JavaState\r\n{\r\n}\r\n");
    EXPECT_EQ(tabs.caption(1), "Main.vxa");
  }
}

TEST(DocumentOpening, EveryListenerHearsWhatTheOpenIsAboutThoughOneOfThemFails) {
  QTemporaryDir server;
  ASSERT_TRUE(writeMainScript(server.path()));
  test::LocalServerFiles files(server.path());
  EditorTabStrip tabs;
  CodeEditor scriptEditor, phraseEditor;
  tabs.addTab(QStringLiteral("TAB1"), QString(), 1, &scriptEditor, TabDocument::Script);
  Grid included, inherited, states;
  ShowingOpenHost host;
  Documents documents;
  // The phrase server of the document before goes with it.
  programVariables().strCurrentPhrasePath = QStringLiteral("/tui/Old.vxp");

  QStringList heard;
  // The compile is the first to hear of the script, and it fails.
  documents.scriptOpened.listen(nullptr,
                                [](const QString&) { throw RuntimeError(13, QStringLiteral("Type mismatch")); });
  // Each recorder appends "what about". Across the five announcements this shows both their order
  // and the path each one carries.
  auto record = [&](Announcement<QString>& news, const char* what) {
    news.listen(nullptr, [&heard, what](const QString& about) { heard << QString::fromLatin1(what) + " " + about; });
  };
  record(documents.phraseServerClosing, "closing");
  record(documents.phraseServerCleared, "cleared");
  record(documents.scriptOpened, "opened");
  record(documents.includesOpened, "includes");
  record(documents.openFinished, "finished");
  DocumentOpening opening({tabs, scriptEditor, phraseEditor, included, inherited, states}, files, host, documents);
  test::ScopedScriptedInteraction seam;
  seam->answerMessage(Answer::OK, "(error):13 (Type mismatch) in procedure LoadUpFile of Form Form1");

  // The error thrown by the compile listener must be caught inside LoadUpFile and reported through
  // the one message queued above.
  EXPECT_NO_THROW(opening.LoadUpFile("/tui/Main.vxa"));

  // The recorder on scriptOpened is still heard although the listener before it threw, and the
  // later announcements still go out. The first two carry the old phrase path, the rest the new
  // script path.
  EXPECT_EQ(heard, QStringList({"closing /tui/Old.vxp", "cleared /tui/Old.vxp", "opened /tui/Main.vxa",
                                "includes /tui/Main.vxa", "finished /tui/Main.vxa"}));
  EXPECT_TRUE(programVariables().strCurrentPhrasePath.isEmpty());
}

// An open whose file cannot be fetched says why once and leaves the window
// as it was: the document before with its title, caption, text, states and
// phrase server, or, where the caller had emptied the editors, a window
// that plainly has no document.
TEST(DocumentOpening, AnOpenThatFetchesNothingLeavesTheWindowAsItWas) {
  QTemporaryDir server;
  ASSERT_TRUE(writeMainScript(server.path()));
  // A folder named like a script makes the path exist without being a file. Its message is the one
  // case that begins with "Error - ".
  QDir(server.path()).mkpath("tui/Folder.vxa");
  test::LocalServerFiles files(server.path());
  // One case has a leading blank and non-ASCII characters in its name; the message must repeat
  // that path unaltered.
  struct Case {
    const char* name;
    QString path;
    QString told;
    bool emptiedFirst;  // the caller emptied the editors before the open
  } cases[] = {
      {"deleted on the server", "/tui/Gone.vxa", "could not find remote file: /tui/Gone.vxa", false},
      {"a folder there now", "/tui/Folder.vxa", "Error - could not find remote file: /tui/Folder.vxa", false},
      {"an odd name", "/tui/ Gone \u00e9\u202e.vxa", "could not find remote file: /tui/ Gone \u00e9\u202e.vxa",
       false},
      {"deleted, nothing open", "/tui/Gone.vxa", "could not find remote file: /tui/Gone.vxa", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorTabStrip tabs;
    CodeEditor scriptEditor, phraseEditor;
    tabs.addTab(QStringLiteral("TAB1"), QString(), 1, &scriptEditor, TabDocument::Script);
    Grid included, inherited, states;
    // One column and three rows, so that any clearing of the states would show as a changed row
    // count.
    for (Grid* grid : {&included, &inherited, &states}) {
      grid->setCols(1);
      grid->setRows(3);
    }
    ShowingOpenHost host;
    Documents documents;
    host.follow(documents);
    QStringList heard;
    // These announcements are recorded with their argument only. After a failed fetch none of them
    // may be heard, except in the emptied case.
    for (Announcement<QString>* news : {&documents.statesHidden, &documents.statesCleared, &documents.openFinished,
                                        &documents.phraseServerClosing})
      news->listen(nullptr, [&heard](const QString& about) { heard << about; });
    DocumentOpening opening({tabs, scriptEditor, phraseEditor, included, inherited, states}, files, host, documents);
    test::ScopedScriptedInteraction seam;
    // A good open of Main.vxa makes the document that the failed open has to leave in place.
    opening.LoadUpFile("/tui/Main.vxa");
    programVariables().strCurrentPhrasePath = QStringLiteral("/tui/Main_ENU.ps");
    // The row counts are set to 3 again after the good open, so the baseline does not depend on
    // what that open put in the grids.
    for (Grid* grid : {&included, &inherited, &states}) grid->setRows(3);
    // ClearFile empties the editors, giving the case where no document is open.
    if (c.emptiedFirst) opening.ClearFile();
    const ShownWindow before = host.shown;
    const QString textBefore = scriptEditor.text();
    const QString scriptBefore = programVariables().strCurrentScriptPath;
    const QString phraseBefore = programVariables().strCurrentPhrasePath;
    // The recorded announcements and the seam's record of the good open are cleared, so only the
    // failed open is checked.
    heard.clear();
    seam->clear();
    seam->answerMessage(Answer::OK, c.told);

    opening.LoadUpFile(c.path);

    // Together with the next check: exactly one message, with exactly the expected text.
    EXPECT_TRUE(seam->allAnswersUsed());
    EXPECT_EQ(seam->messages(), QStringList{c.told});
    EXPECT_EQ(scriptEditor.text(), textBefore);
    EXPECT_EQ(programVariables().strCurrentScriptPath, scriptBefore);
    EXPECT_EQ(programVariables().strCurrentPhrasePath, phraseBefore);
    // With nothing open, only the title, the tree menu and the layout change from before.
    if (c.emptiedFirst) {
      ShownWindow none = before;
      none.title = kProgramTitle;
      none.navigationTreeMenuEnabled = false;
      none.laidOut = true;
      EXPECT_EQ(host.shown, none);
      EXPECT_EQ(tabs.caption(1), "");
      EXPECT_EQ(heard, QStringList({"", ""}));  // the state views hide, the window lays out
    } else {
      EXPECT_EQ(host.shown, before);
      EXPECT_EQ(tabs.caption(1), "Main.vxa");
      EXPECT_EQ(heard, QStringList{});
      EXPECT_EQ(states.rows(), 3);
      EXPECT_EQ(included.rows(), 3);
      EXPECT_EQ(inherited.rows(), 3);
    }
    // programVariables is shared by the whole program, so these paths are cleared to keep the next
    // case from starting with this case's document.
    programVariables().strCurrentScriptPath.clear();
    programVariables().strCurrentPhrasePath.clear();
  }
}
