/*
 * Wires the main window's document commands to their handlers and carries them out. addMenuItems
 * places the items and connects them; the open, new and recent handlers then ask before replacing
 * edited documents and pass the chosen server path to Editing's opening steps. The Recent submenu
 * always keeps one action, item 0 of mnuRecentFileList, which LoadFileHistory reuses while
 * removing and recreating the items after it. Both the lock item and any other change to the
 * LockFile view option reach applyLockOption, so every tab editor follows the option; undo is
 * cleared only when the lock is set.
 */
#include "editor/FileCommands.h"

#include "shell/Command.h"
#include "editor/ActiveEditor.h"
#include "editor/Editing.h"
#include "editor/FileLock.h"
#include "editor/OpenFileLookup.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/interaction.h"
#include "platform/menuitems.h"
#include "remote/ServerPaths.h"
#include "remote/frmSFTPFileExplore.h"
#include "shell/ProgramVariables.h"
#include "shell/RecentFiles.h"
#include "shell/ProcedureNames.h"
#include "shell/ViewOptions.h"
#include "shell/Workbench.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>

namespace vxa {
namespace {

// Names a main-window procedure for error reports; the prefix defaults to "Error ", and
// mnuNewFile_Click passes "(error):" instead.
ProcedureName procedure(const char* name, const char* prefix = "Error ") {
  return mainWindowProcedure(QString::fromLatin1(name), QString::fromLatin1(prefix));
}

const ProcedureName kLoadFileHistory =
    startupModuleProcedure(QStringLiteral("LoadFileHistory"), QStringLiteral("(error):"));

const QString kDiscardForOpenText =
    QStringLiteral("There are pending changes in one of the open files.  Discard changes and open new file?");
const QString kDiscardForNewText =
    QStringLiteral("There are unsaved changes in one of the open files.  Discard those changes and open a new file?");
const QString kAlreadyOpenText = QStringLiteral("That file is already open");

}  // namespace

void FileCommands::addMenuItems() {
  const Workbench& bench = editing_.bench();
  MainCommands& c = bench.commands;
  MenuGroups& menus = bench.menus;
  QObject* owner = &bench.window;
  mnuOpenFile = c.openFile.placeMenuItem(menus);
  mnuNewFile = c.newFile.placeMenuItem(menus);
  mnuQuickView = c.quickOpen.placeMenuItem(menus);
  mnuSave = c.save.placeMenuItem(menus);
  mnuSaveAs = newNamedItem(owner, "mnuSaveAs", QStringLiteral("Save As"));
  menus.add(MenuGroup::FileDocuments, mnuSaveAs);
  mnuSaveAll = c.saveAll.placeMenuItem(menus);
  // New File is reached through its toolbar button only; Save As not at all.
  c.newFile.withholdMenuItem();
  mnuSaveAs->setVisible(false);
  mnuSaveAs->setEnabled(false);
  c.openFile.setHandler([this] { mnuOpenFile_Click(); });
  c.newFile.setHandler([this] { mnuNewFile_Click(); });
  c.quickOpen.setHandler([this] { mnuQuickView_Click(); });
  c.save.setHandler([this] { editing_.saving().SaveFile(true); });
  c.saveAll.setHandler([this] { editing_.saving().SaveAll(true); });

  // The submenu is created with the FileRecent group's menu as its Qt parent, so that menu owns
  // it.
  mnuRecent = new QMenu(QStringLiteral("Recent"), &menus.menuOf(MenuGroup::FileRecent));
  mnuRecent->setObjectName(QStringLiteral("mnuRecent"));
  menus.addMenu(MenuGroup::FileRecent, mnuRecent);
  // Item 0 is created once here with placeholder text. LoadFileHistory later overwrites its text
  // and Tag instead of deleting it.
  addRecentItem(0)->setText(QStringLiteral("RecentFileList"));

  mnuBack = c.back.placeMenuItem(menus);
  c.back.setHandler([this] { editing_.back().JumpBack(); });

  mnuLockFile = newNamedItem(owner, "mnuLockFile", QStringLiteral("Lock file for changes"));
  menus.add(MenuGroup::ViewLock, mnuLockFile);
  bench.view.bind(ViewOptions::LockFile, *mnuLockFile);
  // The item has flipped the lock by the time it is triggered.
  connectCommand(*mnuLockFile, mainWindowClick("mnuLockFile"), [this] { lockTaken(); }, nullptr, owner);
  // Whoever changes the lock (the command, the stored settings), the editors
  // follow it, so the mark never shows a lock the editors do not have.
  QObject::connect(&bench.view, &ViewOptions::changed, owner, [this](ViewOptions::Option option) {
    if (option == ViewOptions::LockFile) applyLockOption();
  });

  // The newest main window keeps the "Recent" submenu in step with the list.
  setFileHistoryChangedHandler([self = QPointer<QObject>(owner), this] {
    // QPointer reads null once the window that owns the items is destroyed, so a later history
    // change skips the rebuild.
    if (self) LoadFileHistory();
  });
}

QAction* FileCommands::addRecentItem(int index) {
  QAction* item = mnuRecent->addAction(QString());
  item->setObjectName(QStringLiteral("mnuRecentFileList"));
  // Index and Tag are dynamic properties of the action. The click handler looks the item up by the
  // index captured in its lambda, then reads Tag from it.
  item->setProperty("Index", index);
  item->setProperty("Tag", QString());
  // Choosing a recent file opens it: one at a time with the other document
  // commands.
  connectCommand(*item, mainWindowClick("mnuRecentFileList"), [this, index] { mnuRecentFileList_Click(index); },
                 &editing_.bench().commands.guard(), &editing_.bench().window);
  // A list position matches its index only because items are appended in order, as LoadFileHistory
  // does from 1 upward after trimming the list to one item.
  mnuRecentFileList << item;
  return item;
}

QString FileCommands::pickRemoteFile(const QString& startFolder) {
  frmSFTPFileExplore& picker = sftpFileExplore();
  // Both fields are set on every call, so the picker shows files from this start folder whatever
  // an earlier use set.
  picker.bFoldersOnly = false;
  picker.strStartRemoteFolder = startFolder;
  interaction().showModal(&picker);
  // The path is read from the picker after the modal closes; an empty string means cancelled, and
  // callers test for that.
  return picker.strRemoteFile;
}

bool FileCommands::confirmDiscardForOpen() {
  // When no editor is modified, nothing is asked and the open goes ahead.
  if (!editing_.anyEditorModified()) return true;
  return msgBox(kDiscardForOpenText, Buttons::OKCancel) == Answer::OK;
}

void FileCommands::mnuNewFile_Click() {
  runStep(procedure("mnuNewFile_Click", "(error):"), [&] {
    // Only an explicit Cancel stops here. OK goes on, and SelectNewRemoteFile is told to skip its
    // own save question so the user is asked once.
    if (editing_.anyEditorModified() && msgBox(kDiscardForNewText, Buttons::OKCancel) == Answer::Cancel) return;
    SelectNewRemoteFile(true);
  });
}

void FileCommands::mnuQuickView_Click() {
  const ProcedureName where = procedure("mnuQuickView_Click");
  EditorTabStrip& tabs = editing_.bench().tabs;
  QString chosen;
  // A failed step or a cancelled picker (empty path) ends the command before any tab is touched.
  if (!runStep(where, [&] { chosen = pickRemoteFile(QString()); }) || chosen.isEmpty()) return;
  // The test is by file name alone: a namesake from another folder counts.
  int openTab = 0;
  runStep(where, [&] { openTab = tabOfFileName(tabs, remoteFileName(chosen)); });
  // Tabs are numbered from 1, so 0 from the lookup means no open tab has that name.
  if (openTab > 0) {
    runStep(where, [&] { tabs.selectTab(openTab); });
    msgBox(kAlreadyOpenText);
    return;
  }
  // OpenNewBonusTab takes the line by reference and may clamp it; 0 opens the file at its first
  // line.
  int line = 0;
  editing_.extras().OpenNewBonusTab(chosen, line, true);
  // The Windows menu list is rebuilt after the tab exists, so the new file appears in it.
  editing_.extras().windowList().UpdateWindowFileList();
}

void FileCommands::mnuRecentFileList_Click(int index) {
  // The question comes before the item is looked at, "(none)" included.
  if (!confirmDiscardForOpen()) return;
  if (index < 0 || index >= mnuRecentFileList.size()) return;
  const QString path = mnuRecentFileList[index]->property("Tag").toString();
  // The "(none)" item has an empty Tag, so choosing it does nothing once the question is answered.
  if (path.isEmpty()) return;
  editing_.opening().LoadUpFile(path);
}

void FileCommands::applyLockOption() {
  applyFileLock(editing_.extras().allTabEditors(), editing_.bench().view.value(ViewOptions::LockFile));
}

void FileCommands::lockTaken() {
  // Releasing the lock keeps the undo histories. Setting it clears them and then refreshes the
  // undo/redo buttons and the save state to match.
  if (!editing_.bench().view.value(ViewOptions::LockFile)) return;
  forgetUndoForLock(editing_.extras().allTabEditors());
  editing_.UpdateUndoRedoButtons();
  editing_.CheckSave();
}

void FileCommands::LoadFileHistory() {
  // Every item but the first is deleted. The first is kept for reuse, so the submenu never ends up
  // with no action.
  runSilently([&] {
    while (mnuRecentFileList.size() > 1) delete mnuRecentFileList.takeLast();
  });
  QList<RecentFileItem> items;
  runStep(kLoadFileHistory, [&] { items = recentFileMenuItems(); });
  // An empty or failed history read still yields one entry: the "(none)" caption with an empty
  // Tag.
  if (items.isEmpty()) items.append({kNoRecentFilesCaption, QString()});
  for (int i = 0; i < items.size(); ++i) {
    // Each item runs as its own step, so one failing item is reported and the rest are still
    // filled.
    runStep(kLoadFileHistory, [&] {
      // For example, three history entries reuse item 0 and add items 1 and 2.
      QAction* item = i == 0 ? mnuRecentFileList[0] : addRecentItem(i);
      item->setText(literalMenuCaption(items[i].caption));
      item->setProperty("Tag", items[i].tag);
    });
  }
}

void FileCommands::OpenRemoteFile(const QString& strFileName) {
  runSilently([&] {
    if (!confirmDiscardForOpen()) return;
    // A given path skips the picker.
    if (!strFileName.isEmpty()) {
      editing_.opening().LoadUpFile(strFileName);
      return;
    }
    // The picker chooses its own start folder; a cancel changes nothing, and
    // the edits stay as they were, still marked.
    const QString chosen = pickRemoteFile(QString());
    if (!chosen.isEmpty()) editing_.opening().LoadUpFile(chosen);
  });
}

void FileCommands::SelectNewRemoteFile(bool bSkipSaveQuestion) {
  ProgramVariables& g = programVariables();
  runSilently([&] {
    // bSkipSaveQuestion is true when called from mnuNewFile_Click, which has already asked.
    if (!bSkipSaveQuestion && editing_.anyEditorModified()) {
      switch (msgBox(QStringLiteral("Save changes?"), Buttons::YesNoCancel, QStringLiteral("Save changes?"))) {
        case Answer::Cancel:
          return;
        case Answer::Yes:
          // Nothing that could not be saved is replaced by the next file.
          if (!editing_.saving().SaveAll(false)) return;
          break;
        // No clears the editors at once, before the picker, so a later cancel in the picker leaves
        // them empty.
        default:
          editing_.opening().ClearFile();
          break;
      }
    }
    // With no script open, the picker starts at the conversation root; otherwise it starts in the
    // script's parent folder.
    const QString start =
        g.strCurrentScriptPath.isEmpty() ? g.strConversationRoot : remoteParentFolderName(g.strCurrentScriptPath);
    const QString chosen = pickRemoteFile(start);
    if (chosen.isEmpty()) return;
    // The editors are cleared again whichever answer was given, so the chosen file loads into
    // empty editors.
    editing_.opening().ClearFile();
    editing_.opening().LoadUpFile(chosen);
  });
}

}  // namespace vxa
