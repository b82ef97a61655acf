// Form1: the commands that open, lock and save documents, their menu items
// and toolbar buttons and the "Recent" submenu.
#include "editor/ActiveEditor.h"
#include "editor/DocumentRules.h"
#include "editor/EditorTabStrip.h"
#include "editor/FileLock.h"
#include "editor/OpenFileLookup.h"
#include "mainwindow/Form1.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/interaction.h"
#include "remote/frmSFTPFileExplore.h"
#include "shell/ProgramVariables.h"
#include "shell/RecentFiles.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace vxa {
namespace {

ProcedureName procedure(const char* name, const char* prefix = "Error ") {
  return {QString::fromLatin1(name), QStringLiteral("Form"), QStringLiteral("Form1"), QString::fromLatin1(prefix)};
}

const ProcedureName kLoadFileHistory{QStringLiteral("LoadFileHistory"), QStringLiteral("Module"),
                                     QStringLiteral("Module1"), QStringLiteral("(error):")};

const QString kDiscardForOpenText =
    QStringLiteral("There are pending changes in one of the open files.  Discard changes and open new file?");
const QString kDiscardForNewText =
    QStringLiteral("There are unsaved changes in one of the open files.  Discard those changes and open a new file?");
const QString kAlreadyOpenText = QStringLiteral("That file is already open");

QAction* fileItem(QObject* parent, const char* name, const QString& caption, const QKeySequence& shortcut = {}) {
  auto* item = new QAction(caption, parent);
  item->setObjectName(QString::fromLatin1(name));
  if (!shortcut.isEmpty()) item->setShortcut(shortcut);
  return item;
}

// A menu caption shows "&" only when it is doubled.
QString menuCaption(const QString& text) {
  QString caption = text;
  return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

void Form1::createFileCommands() {
  // Open and save commands lead the File menu.
  QAction* first = mnuFile_->actions().value(0);
  mnuOpenFile_ = fileItem(this, "mnuOpenFile", QStringLiteral("Open File"), QKeySequence(Qt::CTRL | Qt::Key_O));
  mnuNewFile_ = fileItem(this, "mnuNewFile", QStringLiteral("New File"), QKeySequence(Qt::CTRL | Qt::Key_N));
  mnuQuickView_ = fileItem(this, "mnuQuickView", QStringLiteral("Add quick view file"));
  mnuSave_ = fileItem(this, "mnuSave", QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
  mnuSaveAs_ = fileItem(this, "mnuSaveAs", QStringLiteral("Save As"));
  mnuSaveAll_ = fileItem(this, "mnuSaveAll", QStringLiteral("Save All"));
  for (QAction* item : {mnuOpenFile_, mnuNewFile_, mnuQuickView_, mnuSave_, mnuSaveAs_, mnuSaveAll_})
    mnuFile_->insertAction(first, item);
  mnuFile_->insertSeparator(first);
  // New File is reached through its toolbar button only; Save As not at all.
  for (QAction* item : {mnuNewFile_, mnuSaveAs_}) {
    item->setVisible(false);
    item->setEnabled(false);
  }
  connect(mnuOpenFile_, &QAction::triggered, this, &Form1::mnuOpenFile_Click);
  connect(mnuNewFile_, &QAction::triggered, this, &Form1::mnuNewFile_Click);
  connect(mnuQuickView_, &QAction::triggered, this, &Form1::mnuQuickView_Click);
  connect(mnuSave_, &QAction::triggered, this, &Form1::mnuSave_Click);
  connect(mnuSaveAll_, &QAction::triggered, this, &Form1::mnuSaveAll_Click);

  // "Recent" stands between separators just before Exit.
  mnuRecent_ = new QMenu(QStringLiteral("Recent"), mnuFile_);
  mnuRecent_->setObjectName(QStringLiteral("mnuRecent"));
  mnuFile_->insertMenu(mnuExit_, mnuRecent_);
  mnuFile_->insertSeparator(mnuExit_);
  QAction* designItem = mnuRecent_->addAction(QStringLiteral("RecentFileList"));
  designItem->setObjectName(QStringLiteral("mnuRecentFileList"));
  designItem->setProperty("Index", 0);
  designItem->setProperty("Tag", QString());
  connect(designItem, &QAction::triggered, this, [this] { mnuRecentFileList_Click(0); });
  mnuRecentFileList_ << designItem;

  mnuBack_ = fileItem(this, "mnuBack", QStringLiteral("Back"), QKeySequence(Qt::CTRL | Qt::Key_B));
  mnuBack_->setEnabled(false);
  mnuEdit_->addAction(mnuBack_);
  connect(mnuBack_, &QAction::triggered, this, &Form1::JumpBack);

  // The lock's handler flips the mark itself; the flip the menu made is
  // taken back first.
  connect(mnuLockFile_, &QAction::triggered, this, [this](bool nowChecked) {
    mnuLockFile_->setChecked(!nowChecked);
    mnuLockFile_Click();
  });
  // Whoever sets the mark (the command, the stored settings), the editors
  // follow it, so the mark never shows a lock the editors do not have.
  connect(mnuLockFile_, &QAction::toggled, this, &Form1::applyLockFileMark);

  // The newest main window keeps the "Recent" submenu in step with the list.
  setFileHistoryChangedHandler([self = QPointer<Form1>(this)] {
    if (self) self->LoadFileHistory();
  });
}

QString Form1::pickRemoteFile(const QString& startFolder) {
  frmSFTPFileExplore& picker = sftpFileExplore();
  picker.bFoldersOnly = false;
  picker.strStartRemoteFolder = startFolder;
  interaction().showModal(&picker);
  return picker.strRemoteFile;
}

bool Form1::confirmDiscardForOpen() {
  if (!bAnyEditorModified()) return true;
  return msgBox(kDiscardForOpenText, Buttons::OKCancel) == Answer::OK;
}

void Form1::mnuOpenFile_Click() { OpenRemoteFile(QString()); }

void Form1::mnuNewFile_Click() {
  runStep(procedure("mnuNewFile_Click", "(error):"), [&] {
    if (bAnyEditorModified() && msgBox(kDiscardForNewText, Buttons::OKCancel) == Answer::Cancel) return;
    SelectNewRemoteFile(true);
  });
}

void Form1::mnuQuickView_Click() {
  const ProcedureName where = procedure("mnuQuickView_Click");
  QString chosen;
  if (!runStep(where, [&] { chosen = pickRemoteFile(QString()); }) || chosen.isEmpty()) return;
  // The test is by file name alone: a namesake from another folder counts.
  int openTab = 0;
  runStep(where, [&] { openTab = tabOfFileName(*tabNewCodeView_, remoteFileName(chosen)); });
  if (openTab > 0) {
    runStep(where, [&] { tabNewCodeView_->selectTab(openTab); });
    msgBox(kAlreadyOpenText);
    return;
  }
  int line = 0;
  OpenNewBonusTab(chosen, line, true);
  UpdateWindowFileList();
}

void Form1::mnuRecentFileList_Click(int index) {
  // The question comes before the item is looked at, "(none)" included.
  if (!confirmDiscardForOpen()) return;
  if (index < 0 || index >= mnuRecentFileList_.size()) return;
  const QString path = mnuRecentFileList_[index]->property("Tag").toString();
  if (path.isEmpty()) return;
  LoadUpFile(path);
}

void Form1::applyLockFileMark() { applyFileLock(allTabEditors(), mnuLockFile_->isChecked()); }

void Form1::mnuLockFile_Click() {
  // The editors follow the mark as it changes (applyLockFileMark).
  mnuLockFile_->setChecked(!mnuLockFile_->isChecked());
  if (!mnuLockFile_->isChecked()) return;
  forgetUndoForLock(allTabEditors());
  UpdateUndoRedoButtons();
  CheckSave();
}

void Form1::mnuSave_Click() { SaveFile(true); }

void Form1::scriptSavedAs(const QString& serverPath, const QString& fileName) {
  tabNewCodeView_->setCaption(1, fileName);
  setWindowTitle(openedFileTitle(mnuShowFullPathInTitle_->isChecked(), serverPath, fileName));
}

void Form1::mnuSaveAll_Click() { SaveAll(true); }

void Form1::LoadFileHistory() {
  runSilently([&] {
    while (mnuRecentFileList_.size() > 1) delete mnuRecentFileList_.takeLast();
  });
  QList<RecentFileItem> items;
  runStep(kLoadFileHistory, [&] { items = recentFileMenuItems(); });
  if (items.isEmpty()) items.append({kNoRecentFilesCaption, QString()});
  for (int i = 0; i < items.size(); ++i) {
    runStep(kLoadFileHistory, [&] {
      QAction* item = i == 0 ? mnuRecentFileList_[0] : nullptr;
      if (!item) {
        item = mnuRecent_->addAction(QString());
        item->setObjectName(QStringLiteral("mnuRecentFileList"));
        item->setProperty("Index", i);
        connect(item, &QAction::triggered, this, [this, i] { mnuRecentFileList_Click(i); });
        mnuRecentFileList_ << item;
      }
      item->setText(menuCaption(items[i].caption));
      item->setProperty("Tag", items[i].tag);
    });
  }
}

}  // namespace vxa
