// The to-do list on the main window's "To Do" page, offscreen: which items
// it lists, the entry dialog, completing, purging, deleting, the
// description write-back, the jumps to code and the database across a
// restart of the window.
#include "mainwindow/Form1.h"
#include "mainwindow/ExplorerPane.h"
#include "worklists/WorkLists.h"
#include "platform/codeeditor.h"
#include "platform/grid.h"
#include "platform/recordset.h"
#include "platform/remotenames.h"
#include "scriptmodel/StateList.h"
#include "shell/ProgramVariables.h"
#include "worklists/ToDoItems.h"
#include "worklists/ToDoList.h"
#include "worklists/frmToDoAdd.h"

#include <QAction>
#include <QMenu>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "worklistsfixture.h"

using namespace vxa;
using test::kTui;

namespace {

struct Row {
  QString title;
  // A QVariant, so that a row can be stored with no path at all, as in the "no path" item.
  QVariant filePath;
  bool global = false;
  int line = 0;
  QVariant state;
  bool done = false;
  // Goes into the VXAFilePath column, the conversation the item belongs to; it is separate from
  // the item's own FilePath.
  QString conversation = kTui + "Main.vxa";
};

// The description is always "about " plus the title. The returned row id is the item's Index,
// which later steps pass to PositionToDoAtIndex.
qlonglong insertItem(const Row& r) {
  Database db(programVariables().strToDoConnect);
  db.execute("INSERT INTO ToDoItems (Title, Description, Done, Entered, VXAFilePath, GlobalItem, FilePath, "
             "LineNumber, StateName) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {r.title, "about " + r.title, r.done, "2026-01-01T10:00:00", r.conversation, r.global, r.filePath,
              r.line, r.state});
  return db.lastInsertRowId();
}

QStringList column(const Grid& grid, const QString& key) {
  QStringList texts;
  // Starts at row 1 because row 0 is the grid's header; an empty list has one row.
  for (int row = 1; row < grid.rows(); ++row) texts << grid.text(row, key);
  return texts;
}

SqlRows allItems() {
  Database db(programVariables().strToDoConnect);
  // "Index" is quoted because it is an SQL keyword.
  return db.query("SELECT * FROM ToDoItems ORDER BY \"Index\"");
}

// An item with no path, an empty path, or a global link is always listed. A file path is listed
// only when it equals an open path whole, ignoring case, unless every item is shown. Prefixes,
// bare names and two paths joined in one string do not match.
TEST(ToDoItems, ListedWhenGlobalWithoutPathOrOneOfTheOpenFilesWhole) {
  const QStringList open{kTui + "Main.vxa", "", kTui + "Inc.vxh"};
  struct Case { std::optional<QString> path; bool global, showAll, listed; } cases[] = {
      {std::nullopt, false, false, true},
      {QString(), false, false, true},
      {kGlobalFilePath, true, false, true},
      {kTui + "Main.vxa", false, false, true},
      {kTui.toUpper() + "MAIN.VXA", false, false, true},
      // A part of an open path is another file, however it is spelled.
      {kTui + "Main.vx", false, false, false},
      {"Main.vxa", false, false, false},
      {kTui + "Main.vxa " + kTui + "Inc.vxh", false, false, false},
      {kTui + "Other.vxa", false, false, false},
      {kTui + "Other.vxa", false, true, true},
  };
  for (const Case& c : cases) {
    ToDoItem item;
    item.filePath = c.path;
    item.globalItem = c.global;
    // value_or gives the trace a readable label when the path is absent.
    EXPECT_EQ(toDoItemListed(item, open, c.showAll), c.listed) << c.path.value_or("(absent)").toStdString();
  }
}

class ToDoListTest : public test::WorkListsTest {
protected:
  ToDoList& toDo() { return form->workLists().toDo(); }
  Grid& grid() { return *form->findChild<Grid*>("gridToDo"); }
  QLineEdit& fileNameBox() { return *form->findChild<QLineEdit*>("txtToDoFileName"); }
  QPlainTextEdit& descriptionBox() { return *form->findChild<QPlainTextEdit*>("txtTodoDescription"); }
};

TEST_F(ToDoListTest, ListsTheItemsOfTheOpenFilesOrAllItems) {
  insertItem({"global", kGlobalFilePath, true});
  insertItem({"main", kTui + "Main.vxa"});
  insertItem({"main in capitals", kTui.toUpper() + "MAIN.VXA"});
  insertItem({"part of main", kTui + "Main.vx"});
  insertItem({"other", kTui + "Other.vxa"});
  insertItem({"gone", kTui + "Gone.vxa"});
  insertItem({"no path", QVariant()});
  // Listing an item looks for its file on the server, and names the ones
  // that are not there: the server tells names apart by case.
  const QStringList missing{kTui.toUpper() + "MAIN.VXA", kTui + "Main.vx", kTui + "Gone.vxa"};
  auto notFound = [](const QString& path) { return "could not find remote file: " + path; };
  // Only the capitalised item is both listed and missing, so the first listing gives one message.
  seam->answerMessage(Answer::OK, notFound(missing[0]));
  toDo().LoadToDoItems();
  // After a load the first row is current, and its file box and description are filled from that
  // row.
  EXPECT_EQ(column(grid(), "Title"), (QStringList{"global", "main", "main in capitals", "no path"}));
  EXPECT_EQ(grid().row(), 1);
  EXPECT_EQ(fileNameBox().text(), "(global)");
  EXPECT_EQ(descriptionBox().toPlainText(), "about global");

  // Listing every item names the three missing files.
  for (const QString& path : missing) seam->answerMessage(Answer::OK, notFound(path));
  form->findChild<QCheckBox*>("chkToDoShowAll")->click();
  EXPECT_EQ(column(grid(), "Title"),
            (QStringList{"global", "main", "main in capitals", "part of main", "other", "gone", "no path"}));
  // Making a row current fetches its file once.
  server.opened.clear();
  toDo().PositionToDoAtIndex(grid().text(5, "Index"));
  EXPECT_EQ(server.opened, QStringList{kTui + "Other.vxa"});
  EXPECT_EQ(fileNameBox().text(), "Other.vxa, line: 0");
  // Missing files show as "(invalid)", an item with no path shows empty, and a global item shows
  // "(global)".
  EXPECT_EQ(column(grid(), "FileName"),
            (QStringList{"(global)", "Main.vxa", "(invalid)", "(invalid)", "Other.vxa", "(invalid)", ""}));
  EXPECT_TRUE(grid().colHidden(grid().colIndex("FileName")));
  form->findChild<QCheckBox*>("chkToDoShowFileNameInGrid")->click();
  EXPECT_FALSE(grid().colHidden(grid().colIndex("FileName")));
  // Index stays hidden while FileName follows its check box.
  EXPECT_TRUE(grid().colHidden(grid().colIndex("Index")));

  EXPECT_TRUE(seam->allAnswersUsed());

  // Both check boxes come back at the next start. The window lists every
  // item as it comes up, and again each time the file is opened (by the
  // start and by the fixture), where a listing names the missing files in
  // one message.
  for (const QString& path : missing) seam->answerMessage(Answer::OK, notFound(path));
  // The gathered message is a count line, a blank line, and then the three messages joined by
  // CRLF.
  const QString gathered = "3 messages of this kind:\r\n\r\n" + notFound(missing[0]) + "\r\n" +
                           notFound(missing[1]) + "\r\n" + notFound(missing[2]);
  seam->answerMessage(Answer::OK, gathered);
  seam->answerMessage(Answer::OK, gathered);
  // Settings are saved before the window is destroyed, so the restarted window reads both check
  // boxes back.
  form->SaveSettings();
  form.reset();
  startWindow(true);
  EXPECT_TRUE(form->findChild<QCheckBox*>("chkToDoShowAll")->isChecked());
  EXPECT_TRUE(form->findChild<QCheckBox*>("chkToDoShowFileNameInGrid")->isChecked());
  EXPECT_FALSE(grid().colHidden(grid().colIndex("FileName")));
  // A header row plus all seven items, because Show All came back checked.
  EXPECT_EQ(grid().rows(), 8);
}

TEST_F(ToDoListTest, AnEmptyTableListsNothingAndPurgeAsksNothing) {
  toDo().LoadToDoItems();
  EXPECT_EQ(grid().rows(), 1);
  descriptionBox().setPlainText("typed");
  // With no item listed, writing the description back must neither fail nor ask anything.
  toDo().txtTodoDescription_Validate();
  // No listed item is done, so Purge asks nothing.
  form->findChild<QPushButton*>("cmdToDoPurge")->click();
  EXPECT_TRUE(seam->messages().isEmpty());
  EXPECT_EQ(allItems().rows.size(), 0);
}

TEST_F(ToDoListTest, AddProposesTheActiveFileAndLineAndRefusesAShortTitle) {
  // The caret line, 7, is what the dialog proposes for a file-linked item.
  script().setCaretPosition(7, 2);
  seam->answerForm([&](QWidget* w) {
    auto& dialog = *static_cast<frmToDoAdd*>(w);
    EXPECT_EQ(dialog.windowTitle(), "VXA Studio Quindle - Add To-Do");
    EXPECT_TRUE(dialog.optAddtoDoScopeFile()->isChecked());
    EXPECT_EQ(dialog.optAddtoDoScopeFile()->text(), "Linked to file: Main.vxa, line: 7");
    EXPECT_FALSE(dialog.optAddtoDoScopeState()->isEnabled());
    EXPECT_TRUE(dialog.chkUpdateScope()->isHidden());
    // The limits count characters a reader sees: one emoji is too short,
    // and 49 letters and an emoji are taken whole.
    for (const QString& tooShort : {QString("x"), QString::fromUtf8("\xF0\x9F\x98\x80"), QString("e\u0301")}) {
      dialog.txtTitle()->setText(tooShort);
      seam->answerMessage(Answer::OK, "You must provide a title to add a to-do item");
      dialog.cmdSave()->click();
      EXPECT_FALSE(dialog.result() == QDialog::Accepted);
    }
    // 49 letters and an emoji are 50 visible characters but 51 UTF-16 units. An extra "b" is cut
    // off, while the emoji is kept whole.
    const QString fifty = QString(49, 'a') + QString::fromUtf8("\xF0\x9F\x98\x80");
    dialog.txtTitle()->setText(fifty + "b");
    EXPECT_EQ(dialog.txtTitle()->text(), fifty);
    dialog.txtTitle()->setText(fifty);
    dialog.txtDescription()->setPlainText("first\nsecond");
    dialog.cmdSave()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  });
  form->findChild<QPushButton*>("cmdToDoAdd")->click();
  const SqlRows rows = allItems();
  ASSERT_EQ(rows.rows.size(), 1);
  const QVariantList& r = rows.rows[0];
  const QString fifty = QString(49, 'a') + QString::fromUtf8("\xF0\x9F\x98\x80");
  EXPECT_EQ(r[rows.column("Title")].toString(), fifty);
  EXPECT_EQ(r[rows.column("Description")].toString(), "first\nsecond");
  EXPECT_EQ(r[rows.column("FilePath")].toString(), kTui + "Main.vxa");
  EXPECT_EQ(r[rows.column("LineNumber")].toInt(), 7);
  EXPECT_EQ(r[rows.column("GlobalItem")].toInt(), 0);
  EXPECT_EQ(r[rows.column("Done")].toInt(), 0);
  // A file-linked item stores no state name, so the column comes back as NULL.
  EXPECT_FALSE(r[rows.column("StateName")].isValid());
  EXPECT_TRUE(r[rows.column("Entered")].toDateTime().isValid());
  // Adding an item makes it the current one, both in the stored index and in the grid row.
  EXPECT_EQ(strCurrentToDoIndex(), r[rows.column("Index")].toString());
  EXPECT_EQ(grid().text(grid().row(), "Title"), fifty);
  EXPECT_EQ(fileNameBox().text(), "Main.vxa, line: 7");
}

TEST_F(ToDoListTest, TheStateMenuItemAndAStateUnderThePressLinkTheItemToTheState) {
  Grid& list = *form->findChild<Grid*>("gridList");
  list.setRows(2);
  list.setText(1, statelist::kState, "Menu");
  list.setText(1, statelist::kFileName, kTui + "Main.vxa");
  list.setText(1, statelist::kLineNumber, "12");
  list.select(1, 1);
  // The to-do page's own row names no state, whatever the list holds.
  form->findChild<ExplorerPane*>("tabExplore")->setTab(ExplorerPane::ToDo);
  seam->answerForm([](QWidget* w) {
    EXPECT_FALSE(static_cast<frmToDoAdd*>(w)->optAddtoDoScopeState()->isEnabled());
  });
  toDo().mnuAddToDoForState_Click();
  EXPECT_TRUE(allItems().rows.empty());

  form->findChild<ExplorerPane*>("tabExplore")->setTab(ExplorerPane::List);
  seam->answerForm([](QWidget* w) {
    auto& dialog = *static_cast<frmToDoAdd*>(w);
    EXPECT_TRUE(dialog.optAddtoDoScopeState()->isChecked());
    EXPECT_EQ(dialog.optAddtoDoScopeState()->text(), "Linked to state: Main.vxa, state: Menu");
    dialog.txtTitle()->setText("check the menu");
    dialog.cmdSave()->click();
  });
  toDo().mnuAddToDoForState_Click();
  SqlRows rows = allItems();
  ASSERT_EQ(rows.rows.size(), 1);
  EXPECT_EQ(rows.rows[0][rows.column("StateName")].toString(), "Menu");
  EXPECT_EQ(rows.rows[0][rows.column("FilePath")].toString(), kTui + "Main.vxa");
  EXPECT_EQ(rows.rows[0][rows.column("LineNumber")].toInt(), 0);
  EXPECT_EQ(fileNameBox().text(), "Main.vxa, state: Menu");

  // Editing with the scope left alone changes title and description only;
  // unchecking it and choosing the file clears the state.
  seam->answerForm([](QWidget* w) {
    auto& dialog = *static_cast<frmToDoAdd*>(w);
    // An edit brings up the dialog with the stored title and the global option disabled. The scope
    // is left alone, so the state stays as it was.
    EXPECT_EQ(dialog.windowTitle(), "VXA Studio Quindle- Edit To-Do");
    EXPECT_EQ(dialog.txtTitle()->text(), "check the menu");
    EXPECT_FALSE(dialog.optAddToDoScopeGlobal()->isEnabled());
    dialog.txtTitle()->setText("renamed");
    dialog.cmdSave()->click();
  });
  toDo().mnuToDoEdit_Click();
  rows = allItems();
  EXPECT_EQ(rows.rows[0][rows.column("Title")].toString(), "renamed");
  EXPECT_EQ(rows.rows[0][rows.column("StateName")].toString(), "Menu");

  script().setCaretPosition(4, 0);
  seam->answerForm([](QWidget* w) {
    auto& dialog = *static_cast<frmToDoAdd*>(w);
    dialog.chkUpdateScope()->click();
    EXPECT_TRUE(dialog.optAddtoDoScopeFile()->isEnabled());
    dialog.optAddtoDoScopeFile()->setChecked(true);
    dialog.cmdSave()->click();
  });
  toDo().mnuToDoEdit_Click();
  rows = allItems();
  EXPECT_FALSE(rows.rows[0][rows.column("StateName")].isValid());
  EXPECT_EQ(rows.rows[0][rows.column("LineNumber")].toInt(), 4);
  EXPECT_EQ(fileNameBox().text(), "Main.vxa, line: 4");
  // The edited item stays on the current grid row.
  EXPECT_EQ(grid().row(), 1);
}

TEST_F(ToDoListTest, CompletingPurgingDeletingAndTheDescription) {
  insertItem({"one", kTui + "Main.vxa"});
  insertItem({"two", kTui + "Main.vxa"});
  insertItem({"three", kGlobalFilePath, true});
  // This done item is on a file that is not open, so the grid does not list it.
  insertItem({"hidden done", kTui + "Other.vxa", false, 0, QVariant(), true});
  toDo().LoadToDoItems();
  const int done = grid().colIndex("Done");
  // A click in the title column toggles nothing.
  grid().select(1, grid().colIndex("Title"));
  toDo().gridToDo_Click();
  // Clicking the Done column toggles the tick, while a click in the Title column did nothing.
  for (int row : {1, 3}) {
    grid().select(row, done);
    toDo().gridToDo_Click();
  }
  EXPECT_EQ(grid().cellChecked(1, done), GridCheck::Checked);
  EXPECT_EQ(grid().cellChecked(2, done), GridCheck::Unchecked);

  // The description goes back when the box loses the focus.
  grid().select(2, 2);
  descriptionBox().setPlainText("new words");
  toDo().txtTodoDescription_Validate();

  seam->answerMessage(Answer::Yes,
                      "This will delete all currently visible to-do items that are marked as completed.  Are you "
                      "sure you want to do this?");
  // Purge deletes "one" and "three", which are visible and done, and keeps "hidden done", which is
  // not listed.
  form->findChild<QPushButton*>("cmdToDoPurge")->click();
  SqlRows rows = allItems();
  QStringList left;
  for (const QVariantList& r : rows.rows) left << r[rows.column("Title")].toString();
  EXPECT_EQ(left, (QStringList{"two", "hidden done"}));
  // The first remaining row is "two", which holds the description written above.
  EXPECT_EQ(rows.rows[0][rows.column("Description")].toString(), "new words");

  seam->answerMessage(Answer::Yes, "Are you sure you want to delete the To-Do item: two?");
  grid().select(1, 2);
  toDo().mnuToDoDelete_Click();
  EXPECT_EQ(allItems().rows.size(), 1);
  // Only the unlisted done item is left, so the grid shows just its header.
  EXPECT_EQ(grid().rows(), 1);
  EXPECT_TRUE(seam->allAnswersUsed());
}

TEST_F(ToDoListTest, JumpsLandOnTheStoredLineAlsoInAnotherConversation) {
  const qlonglong here = insertItem({"here", kTui + "Main.vxa", false, 12});
  // "there" and "third" name their own file as their conversation, so jumping to them changes the
  // conversation.
  const qlonglong there = insertItem({"there", kTui + "Other.vxa", false, 5, QVariant(), false, kTui + "Other.vxa"});
  const qlonglong third = insertItem({"third", kTui + "Third.vxa", false, 2, QVariant(), false, kTui + "Third.vxa"});
  const qlonglong global = insertItem({"global", kGlobalFilePath, true});
  test::putOnServer(kTui + "Third.vxa", test::numberedScript());
  // Show All lists every item, so any of them can be made current by its index.
  form->findChild<QCheckBox*>("chkToDoShowAll")->click();

  toDo().PositionToDoAtIndex(QString::number(here));
  toDo().mnuToDoJumpToCode_Click();
  EXPECT_EQ(script().selection().startLine, 12);

  // A file not yet fetched belongs to another conversation: with unsaved
  // edits the question comes first, and No leaves the conversation open.
  script().insertAt("x", 0, 0);
  const QString question =
      "There are outstanding changes in one or more open files - jumping to the selected conversation this to-do "
      "is linked to will lose those changes.  Do you want to jump to this conversation and lose your changes?";
  toDo().PositionToDoAtIndex(QString::number(third));
  seam->answerMessage(Answer::No, question);
  toDo().mnuToDoJumpToCode_Click();
  EXPECT_EQ(programVariables().strCurrentScriptPath, kTui + "Main.vxa");

  toDo().PositionToDoAtIndex(QString::number(there));
  seam->answerMessage(Answer::Yes, question);
  // Two questions come in turn: the jump's warning about lost changes, answered Yes, and then the
  // load's own question, answered No.
  seam->answerMessage(Answer::No);  // the load's own question: do not cancel
  toDo().mnuToDoJumpToCode_Click();
  EXPECT_EQ(programVariables().strCurrentScriptPath, kTui + "Other.vxa");
  EXPECT_EQ(script().selection().startLine, 5);
  // After the other conversation loads, the grid still has the jumped-to item as its current row.
  EXPECT_EQ(grid().text(grid().row(), "Title"), "there");

  // A global item offers no jump.
  toDo().PositionToDoAtIndex(QString::number(global));
  seam->answerMessage(Answer::OK, "Global todo item - no jump option");
  // A double click on a global item only shows the message. A press with button 2 then opens the
  // item menu with the jump disabled, and the menu is hidden so it does not stay open.
  toDo().gridToDo_DblClick();
  toDo().gridToDo_MouseDown(2);
  EXPECT_FALSE(toDo().mnuToDoJumpToCode()->isEnabled());
  EXPECT_TRUE(toDo().mnuPopupTodoItems()->isVisible());
  toDo().mnuPopupTodoItems()->hide();
  EXPECT_TRUE(seam->allAnswersUsed());
}

// A link to a file whose name is no text keeps the name's bytes: stored, it
// reads back as that file, never as its twin spelled with U+FFFD.
TEST_F(ToDoListTest, ALinkKeepsTheBytesOfItsFilesName) {
  const QByteArray bad = kTui.toUtf8() + "Main\xFF.vxa";
  const QByteArray twin = kTui.toUtf8() + "Main\xEF\xBF\xBD.vxa";
  seam->answerForm([&](QWidget* w) {
    auto& dialog = *static_cast<frmToDoAdd*>(w);
    // The file name is set from the raw bytes directly, bypassing the proposal taken from the
    // active file.
    dialog.strFileName = remoteNameFromBytes(bad);
    dialog.txtTitle()->setText("the byte");
    dialog.cmdSave()->click();
  });
  form->findChild<QPushButton*>("cmdToDoAdd")->click();
  insertItem({"the twin", remoteNameFromBytes(twin), false, 2});
  const SqlRows rows = allItems();
  ASSERT_EQ(rows.rows.size(), 2);
  // The stored path holds the original bytes exactly, not a replacement character.
  EXPECT_EQ(rows.rows[0][rows.column("FilePath")].toByteArray(), bad);

  Recordset rs;
  rs.open(programVariables().strToDoConnect, "SELECT * FROM ToDoItems ORDER BY \"Index\"");
  // Only the byte-named file is open, so only the first row should be listed.
  const QStringList open{remoteNameFromBytes(bad)};
  for (const QByteArray& path : {bad, twin}) {
    // Reads the recordset's current row, so the rows come back in Index order: the byte-named one
    // first, then its twin.
    const ToDoItem item = readToDoItem(rs);
    ASSERT_TRUE(item.filePath);
    EXPECT_EQ(remoteNameBytes(*item.filePath), path);
    EXPECT_EQ(toDoItemListed(item, open, false), path == bad);
    rs.moveNext();
  }
}

TEST_F(ToDoListTest, ItemsSurviveARestartWhole) {
  // The newline and both kinds of quote check that the description is stored and read back
  // unchanged.
  const QString description = "line one\nline two with 'quotes' and \"more\"";
  insertItem({"first", kTui + "Main.vxa", false, 3, QVariant(), true});
  insertItem({"a state", kTui + "Main.vxa", false, 0, "Menu"});
  const SqlRows before = allItems();
  toDo().LoadToDoItems();
  // Row 1 is "first", so the description is written to that item.
  grid().select(1, 2);
  descriptionBox().setPlainText(description);
  toDo().txtTodoDescription_Validate();
  form.reset();
  // The to-do recordset held in programVariables is closed explicitly after the form is destroyed,
  // before the window is started again.
  programVariables().rsToDo->close();

  startWindow();
  toDo().LoadToDoItems();
  EXPECT_EQ(column(grid(), "Title"), (QStringList{"first", "a state"}));
  // After the reload the first row is current again, so the box shows the description written
  // before the restart.
  EXPECT_EQ(descriptionBox().toPlainText(), description);
  const SqlRows after = allItems();
  ASSERT_EQ(after.rows.size(), before.rows.size());
  // Every column of every row must match the snapshot, except Description, which was changed on
  // purpose.
  for (int r = 0; r < after.rows.size(); ++r)
    for (const QString& name : before.columns)
      if (name != "Description")
        EXPECT_EQ(after.rows[r][after.column(name)], before.rows[r][before.column(name)]) << name.toStdString();
}

}  // namespace
