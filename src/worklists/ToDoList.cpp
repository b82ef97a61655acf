#include "worklists/ToDoList.h"

#include "shell/Command.h"
#include "platform/errorstep.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "platform/menuitems.h"
#include "platform/recordset.h"
#include "scriptmodel/CodeViewPort.h"
#include "shell/ProcedureNames.h"
#include "shell/ProgramVariables.h"
#include "worklists/ToDoHost.h"
#include "worklists/ToDoItems.h"
#include "worklists/frmToDoAdd.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vxa {

namespace {

const QString kDone = QStringLiteral("Done");
const QString kFileName = QStringLiteral("FileName");
const QString kTitle = QStringLiteral("Title");
const QString kIndex = QStringLiteral("Index");
const QString kLeaveChanges = QStringLiteral(
    "There are outstanding changes in one or more open files - jumping to the selected conversation this to-do is "
    "linked to will lose those changes.  Do you want to jump to this conversation and lose your changes?");

ProcedureName inForm1(const char* procedure) {
  return mainWindowProcedure(QString::fromLatin1(procedure));
}

// Runs the description write-back whenever the box loses the focus.
class FocusOutFilter : public QObject {
public:
  FocusOutFilter(QObject* parent, std::function<void()> onFocusOut)
      : QObject(parent), onFocusOut_(std::move(onFocusOut)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) onFocusOut_();
    return QObject::eventFilter(watched, event);
  }

private:
  std::function<void()> onFocusOut_;
};

}  // namespace

ToDoList::ToDoList(ToDoHost& host, CodeViewPort& editors, const ToDoWidgets& widgets)
    : host_(host), editors_(editors), w_(widgets), context_(std::make_unique<QObject>()) {
  Grid& grid = *w_.gridToDo;
  grid.setColumns({{kDone, QStringLiteral("X"), 255},
                   {kFileName, QStringLiteral("File "), 960, true},
                   {kTitle, QStringLiteral("Title"), 960},
                   {kIndex, QStringLiteral("Index"), 960, true}});
  grid.setRows(1);

  QWidget* window = host_.window();
  mnuPopupTodoItems_ = new QMenu(window);
  mnuPopupTodoItems_->setObjectName(QStringLiteral("mnuPopupTodoItems"));
  auto item = [&](const char* name, const QString& caption, void (ToDoList::*handler)()) {
    QAction* a = addNamedItem(mnuPopupTodoItems_, name, caption);
    connectCommand(*a, mainWindowClick(QString::fromLatin1(name)), [this, handler] { (this->*handler)(); }, nullptr,
                   context_.get());
    return a;
  };
  mnuToDoEdit_ = item("mnuToDoEdit", QStringLiteral("Edit"), &ToDoList::mnuToDoEdit_Click);
  mnuToDoDelete_ = item("mnuToDoDelete", QStringLiteral("Delete"), &ToDoList::mnuToDoDelete_Click);
  mnuToDoJumpToCode_ = item("mnuToDoJumpToCode", QStringLiteral("Jump to code"), &ToDoList::mnuToDoJumpToCode_Click);

  QObject::connect(w_.chkToDoShowAll, &QCheckBox::toggled, context_.get(), [this] { chkToDoShowAll_Click(); });
  QObject::connect(w_.chkToDoShowFileNameInGrid, &QCheckBox::toggled, context_.get(),
                   [this] { chkToDoShowFileNameInGrid_Click(); });
  QObject::connect(w_.cmdToDoPurge, &QPushButton::clicked, context_.get(), [this] { cmdToDoPurge_Click(); });
  QObject::connect(w_.cmdToDoAdd, &QPushButton::clicked, context_.get(), [this] { cmdToDoAdd_Click(); });
  QObject::connect(&grid, &Grid::rowColChange, context_.get(), [this] { gridToDo_RowColChange(); });
  QObject::connect(&grid, &Grid::click, context_.get(), [this] { gridToDo_Click(); });
  QObject::connect(&grid, &Grid::dblClick, context_.get(), [this] { gridToDo_DblClick(); });
  QObject::connect(&grid, &Grid::mouseDown, context_.get(),
                   [this](int button, int, int, int) { gridToDo_MouseDown(button); });
  // The filter belongs to the context, so it goes when the list does.
  w_.txtTodoDescription->installEventFilter(
      new FocusOutFilter(context_.get(), [this] { txtTodoDescription_Validate(); }));
}

ToDoList::~ToDoList() = default;

Recordset& ToDoList::rs() {
  ProgramVariables& g = programVariables();
  if (!g.rsToDo) g.rsToDo = std::make_shared<Recordset>();
  return *g.rsToDo;
}

QString ToDoList::localCopyOf(const ToDoItem& item) {
  if (item.globalItem || !item.filePath) return QString();
  return host_.localCopy(*item.filePath);
}

void ToDoList::LoadToDoItems() {
  runStep(inForm1("LoadToDoItems"), [&] {
    Grid& grid = *w_.gridToDo;
    current_.reset();
    grid.setRows(1);
    w_.txtTodoDescription->clear();
    w_.txtToDoFileName->clear();
    // No to-do database was opened at start-up: nothing to list.
    if (programVariables().strToDoConnect.isEmpty()) return;
    const QStringList openFiles = host_.openFilePaths();
    reopenToDoRecordset(rs(), programVariables().strToDoConnect);
    if (rs().recordCount() == 0) return;
    const bool showAll = w_.chkToDoShowAll->isChecked();
    for (rs().moveFirst(); !rs().eof(); rs().moveNext())
      if (toDoItemListed(readToDoItem(rs()), openFiles, showAll)) AddToDo();
    if (grid.rows() > 1) selectRow(1);
  });
}

void ToDoList::AddToDo() {
  if (!rs().isOpen()) return;
  const ToDoItem item = readToDoItem(rs());
  Grid& grid = *w_.gridToDo;
  const int row = grid.addRow();
  grid.setText(row, kTitle, item.title);
  grid.setText(row, kIndex, QString::number(item.index));
  grid.setCellChecked(row, grid.colIndex(kDone), item.done ? GridCheck::Checked : GridCheck::Unchecked);
  if (item.globalItem) {
    grid.setText(row, kFileName, kGlobalFilePath);
  } else if (item.filePath) {
    const QString local = localCopyOf(item);
    grid.setText(row, kFileName, !local.isEmpty() && QFileInfo::exists(local) ? fileNameOfPath(local) : kInvalidFile);
  }
}

std::optional<ToDoItem> ToDoList::currentItem() {
  if (!current_ || !rs().isOpen() || !findToDoItem(rs(), *current_)) return std::nullopt;
  return readToDoItem(rs());
}

void ToDoList::gridToDo_RowColChange() {
  runStep(inForm1("gridToDo_RowColChange"), [&] {
    Grid& grid = *w_.gridToDo;
    if (grid.row() < 1) return;
    current_.reset();
    w_.txtTodoDescription->clear();
    w_.txtToDoFileName->clear();
    bool number = false;
    const qlonglong index = grid.text(grid.row(), kIndex).toLongLong(&number);
    if (!number || !rs().isOpen() || !findToDoItem(rs(), index)) return;
    current_ = index;
    const ToDoItem item = readToDoItem(rs());
    w_.txtTodoDescription->setPlainText(item.description);
    w_.txtToDoFileName->setText(toDoLocationText(item, localCopyOf(item)));
  });
}

void ToDoList::gridToDo_Click() {
  runStep(inForm1("gridToDo_Click"), [&] {
    Grid& grid = *w_.gridToDo;
    if (grid.row() < 1 || grid.col() != grid.colIndex(kDone)) return;
    gridToDo_RowColChange();
    if (!currentItem()) return;
    const bool nowDone = grid.cellChecked(grid.row(), grid.col()) != GridCheck::Checked;
    grid.setCellChecked(grid.row(), grid.col(), nowDone ? GridCheck::Checked : GridCheck::Unchecked);
    rs().setField(kDone, nowDone);
    rs().update();
  });
}

void ToDoList::gridToDo_MouseDown(int button) {
  if (button != 2) return;
  runStep(inForm1("gridToDo_MouseDown"), [&] {
    Grid& grid = *w_.gridToDo;
    if (grid.mouseRow() >= 1 && grid.mouseRow() != grid.row())
      grid.select(grid.mouseRow(), std::max(0, grid.mouseCol()));
    if (grid.row() < 1) return;
    const std::optional<ToDoItem> item = currentItem();
    mnuToDoJumpToCode_->setEnabled(item && !item->globalItem);
    mnuPopupTodoItems_->popup(QCursor::pos());
  });
}

void ToDoList::gridToDo_DblClick() {
  if (w_.gridToDo->row() < 1) return;
  const std::optional<ToDoItem> item = currentItem();
  if (item && item->globalItem) {
    msgBox(QStringLiteral("Global todo item - no jump option"));
    return;
  }
  mnuToDoJumpToCode_Click();
}

void ToDoList::txtTodoDescription_Validate() {
  // No error box: a write that fails leaves the stored text as it was.
  runSilently([&] {
    if (!currentItem()) return;
    rs().setField(QStringLiteral("Description"), w_.txtTodoDescription->toPlainText());
    rs().update();
  });
}

void ToDoList::chkToDoShowAll_Click() { LoadToDoItems(); }

void ToDoList::chkToDoShowFileNameInGrid_Click() {
  runStep(inForm1("chkToDoShowFileNameInGrid_Click"), [&] {
    Grid& grid = *w_.gridToDo;
    const bool show = w_.chkToDoShowFileNameInGrid->isChecked();
    grid.setColHidden(grid.colIndex(kFileName), !show);
    if (show) grid.autoSize(grid.colIndex(kFileName), grid.colIndex(kTitle));
  });
}

void ToDoList::cmdToDoPurge_Click() {
  runStep(inForm1("cmdToDoPurge_Click"), [&] {
    reopenToDoRecordset(rs(), programVariables().strToDoConnect);
    if (rs().recordCount() == 0) return;
    if (msgBox(QStringLiteral("This will delete all currently visible to-do items that are marked as completed.  "
                              "Are you sure you want to do this?"),
               Buttons::YesNo, QStringLiteral("Purge Completed To-Do Items?")) != Answer::Yes)
      return;
    Grid& grid = *w_.gridToDo;
    for (int row = 1; row < grid.rows(); ++row) {
      if (grid.cellChecked(row, grid.colIndex(kDone)) != GridCheck::Checked) continue;
      bool number = false;
      const qlonglong index = grid.text(row, kIndex).toLongLong(&number);
      if (number && findToDoItem(rs(), index)) {
        rs().deleteCurrent();
        rs().requery();
      }
    }
  });
  LoadToDoItems();
}

void ToDoList::mnuToDoDelete_Click() {
  if (w_.gridToDo->row() < 1) return;
  bool deleted = false;
  runStep(inForm1("mnuToDoDelete_Click"), [&] {
    const std::optional<ToDoItem> item = currentItem();
    if (!item) return;
    if (msgBox(QStringLiteral("Are you sure you want to delete the To-Do item: ") + item->title + QStringLiteral("?"),
               Buttons::YesNo, QStringLiteral("Delete To-Do Item?")) != Answer::Yes)
      return;
    rs().deleteCurrent();
    rs().requery();
    deleted = true;
  });
  if (deleted) LoadToDoItems();
}

void ToDoList::mnuToDoJumpToCode_Click() {
  runStep(inForm1("mnuToDoJumpToCode_Click"), [&] {
    const std::optional<ToDoItem> item = currentItem();
    if (!item) return;
    int line = item->lineNumber;
    // The jump selects the line after the one it is given.
    if (line > 0) --line;
    const QString state = item->stateName.value_or(QString());
    const QString file = item->filePath.value_or(item->vxaFilePath);
    if (state.isEmpty()) {
      // A file that no tab holds belongs to another conversation: showing
      // the open script's first line instead would land the author in the
      // wrong file, so that conversation is loaded.
      if (host_.openFilePaths().contains(file, Qt::CaseInsensitive) && showOpenFileLine(file, line) != 0) return;
      if (file.compare(programVariables().strCurrentScriptPath, Qt::CaseInsensitive) == 0) return;
      jumpToOtherConversation(*item, file, line, state);
    } else {
      if (host_.moveCodeToSelectedState(state)) return;
      jumpToOtherConversation(*item, file, 1, state);
    }
  });
}

// Moves to the tab that holds the file, records the jump and selects the
// line; opens no new tab. The tab shown, 0 when none.
int ToDoList::showOpenFileLine(const QString& file, int line) {
  QString path = file;
  return editors_.PositionCodeView(path, line, QString(), {.createTabOnTheFly = false});
}

void ToDoList::jumpToOtherConversation(const ToDoItem& item, const QString& file, int line, const QString& state) {
  if (editors_.anyEditorModified() && msgBox(kLeaveChanges, Buttons::YesNo) != Answer::Yes) return;
  const QString remembered = QString::number(item.index);
  host_.jumpToNewConversationFile(item.vxaFilePath, file, line);
  if (!state.isEmpty()) host_.moveCodeToSelectedState(state);
  PositionToDoAtIndex(remembered);
}

void ToDoList::PositionToDoAtIndex(const QString& strIndex) {
  Grid& grid = *w_.gridToDo;
  if (grid.rows() < 2) return;
  int target = 1;
  for (int row = 1; row < grid.rows(); ++row) {
    if (grid.text(row, kIndex).compare(strIndex, Qt::CaseInsensitive) == 0) {
      target = row;
      break;
    }
  }
  selectRow(target);
}

void ToDoList::selectRow(int row) {
  Grid& grid = *w_.gridToDo;
  // A move of the current cell runs the row-change handling by itself; once
  // is enough, as it may fetch the item's file.
  if (grid.row() == row)
    gridToDo_RowColChange();
  else
    grid.select(row, std::max(0, grid.col()));
}

void ToDoList::showDialog(frmToDoAdd& dialog) {
  dialog.Form_Load();
  interaction().showModal(&dialog);
}

void ToDoList::addWithState(const QString& stateName) {
  runStep(inForm1("cmdToDoAdd_Click"), [&] {
    frmToDoAdd dialog(rs(), host_.window());
    dialog.strFileName = host_.activeFilePath();
    dialog.lLine = host_.activeSelectionLine();
    dialog.strStateName = stateName;
    dialog.bAddNew = true;
    if (!rs().isOpen()) reopenToDoRecordset(rs(), programVariables().strToDoConnect);
    showDialog(dialog);
  });
  LoadToDoItems();
  PositionToDoAtIndex(strCurrentToDoIndex());
}

void ToDoList::cmdToDoAdd_Click() {
  QString state;
  runSilently([&] { state = host_.stateNameUnderLastPress(); });
  addWithState(state);
}

void ToDoList::mnuAddToDoForState_Click() {
  QString state;
  // Only the state pages name a state; the to-do page's own row does not.
  runSilently([&] {
    if (host_.explorerShowsStates()) state = host_.selectedStateName();
  });
  addWithState(state);
}

void ToDoList::mnuToDoEdit_Click() {
  const int rememberedRow = w_.gridToDo->row();
  runStep(inForm1("mnuToDoEdit_Click"), [&] {
    const std::optional<ToDoItem> item = currentItem();  // the record set stands on it
    if (!item) return;
    frmToDoAdd dialog(rs(), host_.window());
    dialog.strFileName = host_.activeFilePath();
    dialog.lLine = host_.activeSelectionLine();
    dialog.bAddNew = false;
    dialog.strStateName = item->stateName.value_or(QString());
    showDialog(dialog);
  });
  LoadToDoItems();
  if (rememberedRow >= 1 && rememberedRow < w_.gridToDo->rows()) selectRow(rememberedRow);
}

}  // namespace vxa
