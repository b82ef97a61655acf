#pragma once
// The "To Do" page of the main window's left pane: the grid of to-do items,
// the description and location boxes, the two check boxes, Add and Purge,
// the grid's popup (Edit, Delete, Jump to code) and the commands that open
// the entry dialog. The list is rebuilt from a freshly opened record set
// after every change other than the check column.
#include "worklists/ToDoStore.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QObject;
class QPlainTextEdit;
class QPushButton;

namespace vxa {

class Grid;
class Recordset;
class CodeViewPort;
class ToDoHost;
class frmToDoAdd;
struct ToDoItem;

struct ToDoWidgets {
  Grid* gridToDo = nullptr;
  QPlainTextEdit* txtTodoDescription = nullptr;
  QLineEdit* txtToDoFileName = nullptr;
  QCheckBox* chkToDoShowAll = nullptr;
  QCheckBox* chkToDoShowFileNameInGrid = nullptr;
  QPushButton* cmdToDoAdd = nullptr;
  QPushButton* cmdToDoPurge = nullptr;
};

class ToDoList {
public:
  // Sets up the grid's columns, the popup and the events. Setting a check
  // box, by the user or by the window's settings, runs its click handling.
  ToDoList(ToDoHost& host, CodeViewPort& editors, const ToDoWidgets& widgets);
  ~ToDoList();

  void LoadToDoItems();
  void PositionToDoAtIndex(const QString& strIndex);

  // --- Events -----------------------------------------------------------------------
  void chkToDoShowAll_Click();
  void chkToDoShowFileNameInGrid_Click();
  void cmdToDoPurge_Click();
  void gridToDo_RowColChange();
  void gridToDo_Click();
  void gridToDo_DblClick();
  void gridToDo_MouseDown(int button);
  void txtTodoDescription_Validate();
  void mnuToDoDelete_Click();
  void mnuToDoJumpToCode_Click();

  // --- Commands that open the entry dialog ---------------------------------------------
  void cmdToDoAdd_Click();
  void mnuPopupAddToDo_Click() { cmdToDoAdd_Click(); }
  void mnuAddToDoForState_Click();
  void mnuToDoEdit_Click();

  QMenu* mnuPopupTodoItems() const { return mnuPopupTodoItems_; }
  QAction* mnuToDoJumpToCode() const { return mnuToDoJumpToCode_; }

private:
  // How a write to the store ended.
  enum class Write { Done, Failed, Gone };

  Recordset& rs();
  // Reopens the record set on the to-do file, making the file again from
  // its template when it went away or setting it aside when it is found
  // damaged, and notes which file it opened. False (told) when the file
  // cannot be used: the list then works without it.
  bool reopen();
  // Runs a write; on failure tells the user notWritten and why, with
  // failedNote when the item is still there, goneNote when the item or the
  // whole file is no longer the one the list showed (Gone: the caller
  // rebuilds).
  Write write(const QString& notWritten, std::optional<qlonglong> index, const std::function<void()>& change,
              const QString& failedNote = QString(), const QString& goneNote = QString(), bool tell = true);
  // Writes a description; what it cannot write is kept in unsaved_.
  Write saveDescription(qlonglong index, const QString& text, bool tellFailure);
  // Descriptions the user typed that the store has not taken, put on the
  // clipboard when they cannot be written anywhere any more.
  void handOverUnsaved(const QStringList& texts, const QString& why);
  void AddToDo();
  // Makes a row current and runs the row-change handling once.
  void selectRow(int row);
  // The item of the grid's current row, with the record set on it.
  std::optional<ToDoItem> currentItem();
  QString localCopyOf(const ToDoItem& item);
  void showDialog(frmToDoAdd& dialog);
  void addWithState(const QString& stateName);
  int showOpenFileLine(const QString& file, int line);
  void jumpToOtherConversation(const ToDoItem& item, const QString& file, int line, const QString& state);

  ToDoHost& host_;
  CodeViewPort& editors_;
  ToDoWidgets w_;
  QMenu* mnuPopupTodoItems_;
  QAction *mnuToDoEdit_, *mnuToDoDelete_, *mnuToDoJumpToCode_;
  // The Index of the current item; none when no item is current.
  std::optional<qlonglong> current_;
  // Typed descriptions the store has not taken yet, by item Index. They are
  // written again when the box is left, the item shown or the list rebuilt.
  QHash<qlonglong, QString> unsaved_;
  // The to-do file the record set was opened on, to tell a file deleted or
  // replaced under the list from other failures.
  FileIdentity opened_;
  // During a rebuild, the mirror copy of each linked file, fetched once.
  std::optional<QHash<QString, QString>> copies_;
  // Context of every connection: they end with the list.
  std::unique_ptr<QObject> context_;
};

}  // namespace vxa
