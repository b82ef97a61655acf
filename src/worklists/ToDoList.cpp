#include "worklists/ToDoList.h"

#include "shell/Command.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "platform/menuitems.h"
#include "platform/recordset.h"
#include "platform/remotenames.h"
#include "scriptmodel/CodeViewPort.h"
#include "shell/ProcedureNames.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"
#include "worklists/ToDoHost.h"
#include "worklists/ToDoItems.h"
#include "worklists/frmToDoAdd.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QScopeGuard>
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

// What became of the to-do file, in a message's words.
QString fileChangeText(FileChange change, const QString& path) {
  return change == FileChange::Deleted
             ? QStringLiteral("the to-do list file %1 was deleted while the program ran").arg(path)
             : QStringLiteral("the to-do list file %1 was replaced by another file while the program ran").arg(path);
}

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

  connectCheckMark(*w_.chkToDoShowAll, inForm1("chkToDoShowAll_Click"), [this](bool) { chkToDoShowAll_Click(); },
                   context_.get());
  connectCheckMark(*w_.chkToDoShowFileNameInGrid, inForm1("chkToDoShowFileNameInGrid_Click"),
                   [this](bool) { chkToDoShowFileNameInGrid_Click(); }, context_.get());
  connectCommand(*w_.cmdToDoPurge, inForm1("cmdToDoPurge_Click"), [this] { cmdToDoPurge_Click(); }, nullptr,
                 context_.get());
  connectCommand(*w_.cmdToDoAdd, inForm1("cmdToDoAdd_Click"), [this] { cmdToDoAdd_Click(); }, nullptr, context_.get());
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
  if (!copies_) return host_.localCopy(*item.filePath);
  // Thousands of items may point at one file: it is fetched once a rebuild.
  auto known = copies_->constFind(*item.filePath);
  if (known != copies_->constEnd()) return *known;
  const QString copy = host_.localCopy(*item.filePath);
  copies_->insert(*item.filePath, copy);
  return copy;
}

void ToDoList::handOverUnsaved(const QStringList& texts, const QString& why) {
  if (texts.isEmpty()) return;
  QGuiApplication::clipboard()->setText(texts.join(QStringLiteral("\n\n")));
  msgBox(QStringLiteral("%1 typed to-do description(s) could not be saved: %2. What you typed was put on the "
                        "clipboard.")
             .arg(texts.size())
             .arg(why));
}

bool ToDoList::reopen() {
  const QString connect = programVariables().strToDoConnect;
  if (connect.isEmpty()) return false;
  const QString path = databasePathFromConnect(connect);
  // A file that cannot be used was told; the IDE works on without the
  // list, as after such a start.
  auto workWithout = [&] {
    programVariables().strToDoConnect.clear();
    runSilently([&] { rs().close(); });
    return false;
  };
  const FileChange change = fileChangeSince(opened_, path);
  if (change != FileChange::None) {
    // Kept descriptions belong to items of the file that went away.
    handOverUnsaved(unsaved_.values(), fileChangeText(change, path));
    unsaved_.clear();
  }
  // Gone, or replaced by something that is no file: mended as at start.
  if (!QFileInfo(path).isFile() && !prepareToDoDatabase(opened_.exists)) return workWithout();
  opened_ = fileIdentityOf(path);
  try {
    reopenToDoRecordset(rs(), connect);
  } catch (const DatabaseDamagedError&) {
    // Overwritten in place, the file keeps its name: only the read finds
    // it damaged. It is set aside and made afresh, as at start.
    handOverUnsaved(unsaved_.values(), QStringLiteral("the to-do list file %1 is damaged").arg(path));
    unsaved_.clear();
    if (!prepareToDoDatabase()) return workWithout();
    opened_ = fileIdentityOf(path);
    reopenToDoRecordset(rs(), connect);
  }
  return true;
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
    // What the store refused before may go now; what it still refuses stays
    // kept, without another message.
    const QString path = databasePathFromConnect(programVariables().strToDoConnect);
    if (rs().isOpen() && fileChangeSince(opened_, path) == FileChange::None)
      for (const qlonglong index : unsaved_.keys()) saveDescription(index, unsaved_.value(index), false);
    const QStringList openFiles = host_.openFilePaths();
    if (!reopen() || rs().recordCount() == 0) return;
    const bool showAll = w_.chkToDoShowAll->isChecked();
    copies_.emplace();
    const auto forgetCopies = qScopeGuard([&] { copies_.reset(); });
    for (rs().moveFirst(); !rs().eof(); rs().moveNext())
      if (toDoItemListed(readToDoItem(rs()), openFiles, showAll)) AddToDo();
    if (grid.rows() > 1) selectRow(1);
  });
}

ToDoList::Write ToDoList::write(const QString& notWritten, std::optional<qlonglong> index,
                                const std::function<void()>& change, const QString& failedNote,
                                const QString& goneNote, bool tell) {
  // A list that can only be read was said at start; each write it would
  // refuse is said as refused, without trying it.
  if (const QString refusal = localStoreWriteRefusal(LocalStoreId::ToDo); !refusal.isEmpty()) {
    if (tell) msgBox(notWritten + QStringLiteral(": ") + refusal + QLatin1Char('.') + failedNote);
    return Write::Failed;
  }
  QString cause;
  bool damaged = false;
  try {
    change();
    return Write::Done;
  } catch (const DatabaseDamagedError& error) {
    cause = error.description();
    damaged = true;
  } catch (const RuntimeError& error) {
    cause = toDoFailureCause(error);
  } catch (const std::exception& error) {
    cause = QString::fromLocal8Bit(error.what());
  }
  const QString path = databasePathFromConnect(programVariables().strToDoConnect);
  if (damaged) {
    // What the list showed is in the damaged file; the rebuild sets it aside.
    if (tell)
      msgBox(notWritten + QStringLiteral(": the to-do list file %1 is damaged (%2).").arg(path, cause) + goneNote);
    return Write::Gone;
  }
  const FileChange fileChange = fileChangeSince(opened_, path);
  if (fileChange != FileChange::None) {
    if (tell) msgBox(notWritten + QStringLiteral(": ") + fileChangeText(fileChange, path) + QLatin1Char('.') + goneNote);
    return Write::Gone;
  }
  if (index && !toDoItemStored(programVariables().strToDoConnect, *index)) {
    if (tell)
      msgBox(notWritten + QStringLiteral(": the item is no longer in the to-do list file ") + path +
             QStringLiteral(" (another program deleted it).") + goneNote);
    return Write::Gone;
  }
  if (tell) msgBox(notWritten + QStringLiteral(": ") + cause + QLatin1Char('.') + failedNote);
  return Write::Failed;
}

ToDoList::Write ToDoList::saveDescription(qlonglong index, const QString& text, bool tellFailure) {
  if (!rs().isOpen() || !findToDoItem(rs(), index)) return Write::Failed;
  const ToDoItem item = readToDoItem(rs());
  // Leaving the box without a change loses nothing when the write fails.
  const bool typed = text != item.description || unsaved_.contains(index);
  const QString kept = QStringLiteral(" What you typed stays in the box and is saved when you leave the box again.");
  const Write outcome = write(QStringLiteral("The description of the to-do item \"%1\" could not be saved").arg(item.title),
                              index,
                              [&] {
                                rs().setField(QStringLiteral("Description"), text);
                                rs().update();
                              },
                              kept, typed ? QStringLiteral(" What you typed was put on the clipboard.") : QString(),
                              tellFailure && typed);
  switch (outcome) {
    case Write::Done:
      unsaved_.remove(index);
      break;
    case Write::Failed:
      if (typed) unsaved_.insert(index, text);
      break;
    case Write::Gone:
      // Told: the text goes to the clipboard. Not told (a quiet retry): it
      // stays kept, for the message that hands kept texts over.
      if (!tellFailure) break;
      unsaved_.remove(index);
      if (typed) QGuiApplication::clipboard()->setText(text);
      break;
  }
  return outcome;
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
    // The server's name as shown: the copy's may be escaped or shortened.
    grid.setText(row, kFileName,
                 !local.isEmpty() && QFileInfo::exists(local) ? shownRemoteName(fileNameOfPath(*item.filePath))
                                                              : kInvalidFile);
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
    ToDoItem item = readToDoItem(rs());
    QString shown = item.description;
    if (unsaved_.contains(index)) {
      // What the user typed and the store has not taken: written now, or
      // shown again as typed after saying once more that it is not saved.
      const Write outcome = saveDescription(index, unsaved_.value(index), true);
      if (outcome == Write::Gone) {
        LoadToDoItems();
        return;
      }
      if (outcome == Write::Failed) shown = unsaved_.value(index);
      if (findToDoItem(rs(), index)) item = readToDoItem(rs());
      if (outcome == Write::Done) shown = item.description;
    }
    w_.txtTodoDescription->setPlainText(shown);
    w_.txtToDoFileName->setText(toDoLocationText(item, localCopyOf(item)));
  });
}

void ToDoList::gridToDo_Click() {
  runStep(inForm1("gridToDo_Click"), [&] {
    Grid& grid = *w_.gridToDo;
    if (grid.row() < 1 || grid.col() != grid.colIndex(kDone)) return;
    const int row = grid.row(), col = grid.col();
    gridToDo_RowColChange();
    const std::optional<ToDoItem> item = currentItem();
    if (!item) return;
    const bool nowDone = !item->done;
    const Write outcome = write(QStringLiteral("The to-do item \"%1\" could not be marked as %2")
                                    .arg(item->title, nowDone ? QStringLiteral("done") : QStringLiteral("not done")),
                                item->index, [&] {
                                  rs().setField(kDone, nowDone);
                                  rs().update();
                                });
    if (outcome == Write::Gone) {
      LoadToDoItems();
      return;
    }
    // The tick shows what the store holds after the write, taken or not.
    const std::optional<ToDoItem> stored = currentItem();
    if (stored && row < grid.rows())
      grid.setCellChecked(row, col, stored->done ? GridCheck::Checked : GridCheck::Unchecked);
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
  // A write the store refuses is told, and the typed text kept until it is
  // written; with no item current nothing is written.
  runStep(inForm1("txtTodoDescription_Validate"), [&] {
    if (!current_) return;
    if (saveDescription(*current_, w_.txtTodoDescription->toPlainText(), true) == Write::Gone) LoadToDoItems();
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
    if (!reopen() || rs().recordCount() == 0) return;
    if (msgBox(QStringLiteral("This will delete all currently visible to-do items that are marked as completed.  "
                              "Are you sure you want to do this?"),
               Buttons::YesNo, QStringLiteral("Purge Completed To-Do Items?")) != Answer::Yes)
      return;
    // The listed items that the store marks done go, in one statement: a
    // tick the store does not hold deletes nothing.
    Grid& grid = *w_.gridToDo;
    QList<qlonglong> listed;
    listed.reserve(grid.rows());
    for (int row = 1; row < grid.rows(); ++row) {
      bool number = false;
      const qlonglong index = grid.text(row, kIndex).toLongLong(&number);
      if (number) listed.append(index);
    }
    write(QStringLiteral("The completed to-do items could not be purged"), std::nullopt,
          [&] { purgeDoneToDoItems(programVariables().strToDoConnect, listed); });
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
    write(QStringLiteral("The to-do item \"%1\" could not be deleted").arg(item->title), std::nullopt, [&] {
      rs().deleteCurrent();
      rs().requery();
    });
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
  // A list that could not be used at start was said then and is not read
  // again; an Add checks the file once more, before anything is typed: it
  // says why no item can be added, or goes on when the file was mended.
  if (programVariables().strToDoConnect.isEmpty()) {
    if (!prepareToDoDatabase()) return;
    programVariables().strToDoConnect = kJetConnectPrefix + appPath(kToDoDatabase);
  }
  runStep(inForm1("cmdToDoAdd_Click"), [&] {
    frmToDoAdd dialog(rs(), host_.window());
    dialog.strFileName = host_.activeFilePath();
    dialog.lLine = host_.activeSelectionLine();
    dialog.strStateName = stateName;
    dialog.bAddNew = true;
    if (!rs().isOpen() && !reopen()) return;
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
