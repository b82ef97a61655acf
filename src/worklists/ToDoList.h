#pragma once
// The "To Do" page of the main window's left pane: the grid of to-do items,
// the description and location boxes, the two check boxes, Add and Purge,
// the grid's popup (Edit, Delete, Jump to code) and the commands that open
// the entry dialog. The list is rebuilt from a freshly opened record set
// after every change other than the check column.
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
  Recordset& rs();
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
  // Context of every connection: they end with the list.
  std::unique_ptr<QObject> context_;
};

}  // namespace vxa
