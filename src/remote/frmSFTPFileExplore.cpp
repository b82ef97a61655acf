#include "remote/frmSFTPFileExplore.h"

#include "platform/lazywindow.h"
#include "remote/ExplorerBookmarks.h"
#include "remote/ExplorerChangeFailure.h"
#include "remote/ExplorerChoice.h"
#include "remote/ExplorerFileOperations.h"
#include "remote/ExplorerImages.h"
#include "platform/captionfit.h"
#include "remote/ExplorerLayout.h"
#include "remote/ExplorerStartFolder.h"
#include "remote/Hourglass.h"
#include "remote/RemoteListingGrid.h"
#include "remote/ServerPaths.h"
#include "remote/ProgramSftpService.h"
#include "remote/frmSSHConnProps.h"

#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "platform/menuitems.h"
#include "platform/remotenames.h"
#include "platform/sftpclient.h"
#include "shell/Command.h"
#include "shell/ProgramVariables.h"
#include "shell/DocumentTypes.h"
#include "shell/RecentFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>

namespace vxa {
namespace {

LazyWindow<frmSFTPFileExplore> instance;

const QString kFormName = QStringLiteral("frmSFTPFileExplore");
const QString kCaption = QStringLiteral("Remote File Explorer");
const QString kNotConnected = QStringLiteral("<not connected>");

ProcedureName where(const QString& procedure) { return {procedure, QStringLiteral("Form"), kFormName}; }

QStringList itemsOf(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

// Replaces the drop-down list; the text in the box stays.
void setItems(QComboBox* box, const QStringList& items) {
  const QString text = box->currentText();
  box->clear();
  box->addItems(items);
  box->setEditText(text);
}

}  // namespace

frmSFTPFileExplore::frmSFTPFileExplore() {
  setObjectName(kFormName);
  setWindowTitle(kCaption);
  // Kept above the program's other windows while it is shown.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  setGeometryTwips(this, {165, 450, 6465, 5025});
  setMinimumSize(twipsToPixels(kExplorerMinimumSize), twipsToPixels(kExplorerMinimumSize));

  // The picture buttons stand in a row, one button width (390 twips) apart.
  const struct {
    QPushButton* frmSFTPFileExplore::*button;
    const char* name;
    const char* toolTip;
  } buttons[] = {
      {&frmSFTPFileExplore::cmdMoveUpLevelRemote_, "cmdMoveUpLevelRemote", "Move to remote parent folder"},
      {&frmSFTPFileExplore::cmdDeleteRemote_, "cmdDeleteRemote", "Delete remote file"},
      {&frmSFTPFileExplore::cmdNewFolderRemote_, "cmdNewFolderRemote", "Create new remote folder"},
      {&frmSFTPFileExplore::cmdRefreshRemote_, "cmdRefreshRemote", "Refresh remote file list"},
      {&frmSFTPFileExplore::cmdRenameRemote_, "cmdRenameRemote", "Rename remote file or folder"},
      {&frmSFTPFileExplore::cmdBookmarkRemote_, "cmdBookmarkRemote", "Bookmark current remote directory"},
      {&frmSFTPFileExplore::cmdBookmarkClear_, "cmdBookmarkClear", "Clear all bookmarked directories"},
  };
  double left = 0;
  for (const auto& b : buttons) {
    this->*b.button = pictureButton(b.name, left, QString::fromLatin1(b.toolTip));
    left += 390;
  }

  txtRemotePath_ = new QComboBox(this);
  txtRemotePath_->setObjectName(QStringLiteral("txtRemotePath"));
  txtRemotePath_->setEditable(true);
  txtRemotePath_->setInsertPolicy(QComboBox::NoInsert);
  txtRemotePath_->setEditText(QStringLiteral("/"));
  setGeometryTwips(txtRemotePath_, {0, 360, 6375, 315});
  // Enter goes to the folder typed: completing it to a bookmark that starts
  // with it would list that bookmark instead. The list still offers them.
  txtRemotePath_->setCompleter(nullptr);
  // Enter lists the typed path; the box's own Enter handling would also
  // pick a matching bookmark, and list the folder twice. Keys typed into the
  // box reach the box first, which hands them to its text field without
  // passing its event filters: both are watched.
  txtRemotePath_->installEventFilter(this);
  txtRemotePath_->lineEdit()->installEventFilter(this);

  gridLinuxFiles_ = new Grid(this);
  gridLinuxFiles_->setObjectName(QStringLiteral("gridLinuxFiles"));
  gridLinuxFiles_->setFont(QFont(QStringLiteral("Tahoma")));
  setUpRemoteListingGrid(*gridLinuxFiles_);
  setGeometryTwips(gridLinuxFiles_, {0, 720, 6375, 3735});

  cmdSelect_ = button("cmdSelect", QStringLiteral("&Select"), 30, 1035);
  cmdCreateNewFile_ = button("cmdCreateNewFile", QStringLiteral("Create &New"), 1140, 1185);
  cmdLaunchWindowsApp_ = button("cmdLaunchWindowsApp", QStringLiteral("&Edit Locally"), 2400, 1185);
  cmdExit_ = button("cmdExit", QStringLiteral("&Cancel"), 5400, 1035);
  // Captions show whole in the desktop's family, which may be wider than
  // the one the row was drawn for.
  fitRowToCaptions({cmdSelect_, cmdCreateNewFile_, cmdLaunchWindowsApp_});

  // Each button and menu item runs its handler as a command of its own (a
  // click in this modal window is one), reported under its procedure.
  const struct {
    QPushButton* frmSFTPFileExplore::*button;
    void (frmSFTPFileExplore::*handler)();
  } clicks[] = {
      {&frmSFTPFileExplore::cmdSelect_, &frmSFTPFileExplore::cmdSelect_Click},
      {&frmSFTPFileExplore::cmdExit_, &frmSFTPFileExplore::cmdExit_Click},
      {&frmSFTPFileExplore::cmdMoveUpLevelRemote_, &frmSFTPFileExplore::cmdMoveUpLevelRemote_Click},
      {&frmSFTPFileExplore::cmdRefreshRemote_, &frmSFTPFileExplore::cmdRefreshRemote_Click},
      {&frmSFTPFileExplore::cmdBookmarkRemote_, &frmSFTPFileExplore::cmdBookmarkRemote_Click},
      {&frmSFTPFileExplore::cmdBookmarkClear_, &frmSFTPFileExplore::cmdBookmarkClear_Click},
      {&frmSFTPFileExplore::cmdCreateNewFile_, &frmSFTPFileExplore::cmdCreateNewFile_Click},
      {&frmSFTPFileExplore::cmdDeleteRemote_, &frmSFTPFileExplore::cmdDeleteRemote_Click},
      {&frmSFTPFileExplore::cmdRenameRemote_, &frmSFTPFileExplore::cmdRenameRemote_Click},
      {&frmSFTPFileExplore::cmdNewFolderRemote_, &frmSFTPFileExplore::cmdNewFolderRemote_Click},
      {&frmSFTPFileExplore::cmdLaunchWindowsApp_, &frmSFTPFileExplore::cmdLaunchWindowsApp_Click},
  };
  for (const auto& c : clicks) {
    QPushButton* b = this->*c.button;
    connectCommand(*b, where(b->objectName() + QStringLiteral("_Click")), [this, handler = c.handler] {
      (this->*handler)();
    }, nullptr, this);
  }
  connect(gridLinuxFiles_, &Grid::dblClick, this, &frmSFTPFileExplore::gridLinuxFiles_DblClick);

  mnuPopup_ = new QMenu(this);
  mnuPopup_->setObjectName(QStringLiteral("mnuPopup"));
  const auto popupItem = [this](const char* name, const QString& caption, void (frmSFTPFileExplore::*handler)()) {
    QAction* item = addNamedItem(mnuPopup_, name, caption);
    connectCommand(*item, where(item->objectName() + QStringLiteral("_Click")), [this, handler] { (this->*handler)(); },
                   nullptr, this);
    return item;
  };
  mnuPopupEditLocally_ = popupItem("mnuPopupEditLocally", QStringLiteral("Edit Locally"),
                                   &frmSFTPFileExplore::cmdLaunchWindowsApp_Click);
  popupItem("mnuPopupDelete", QStringLiteral("Delete"), &frmSFTPFileExplore::cmdDeleteRemote_Click);
  popupItem("mnuRename", QStringLiteral("Rename"), &frmSFTPFileExplore::cmdRenameRemote_Click);
  mnuPopup_->addSeparator();
  popupItem("mnuPopupNewFolder", QStringLiteral("New Folder"), &frmSFTPFileExplore::cmdNewFolderRemote_Click);
  gridLinuxFiles_->viewport()->installEventFilter(this);
  gridLinuxFiles_->viewport()->setAcceptDrops(true);
  gridLinuxFiles_->setAcceptDrops(true);

  // Choosing a bookmark from the list.
  connect(txtRemotePath_, &QComboBox::activated, this, [this](int) { ListRemoteFolder(); });
}

QPushButton* frmSFTPFileExplore::pictureButton(const char* name, double left, const QString& toolTip) {
  QPushButton* b = button(name, QString(), left, 375);
  setGeometryTwips(b, {left, 0, 375, 345});
  // The button shows only a picture: its tip is also its name for
  // assistive tools.
  b->setToolTip(toolTip);
  b->setAccessibleName(toolTip);
  return b;
}

QPushButton* frmSFTPFileExplore::button(const char* name, const QString& caption, double left, double width) {
  auto* b = new QPushButton(caption, this);
  b->setObjectName(QString::fromLatin1(name));
  // Enter in the list must not press a button (the first one deletes).
  b->setAutoDefault(false);
  setGeometryTwips(b, {left, 4560, width, 435});
  return b;
}

// --- Showing and activation -------------------------------------------------------

void frmSFTPFileExplore::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window restored from the task bar is shown again by the system; that
  // is no new activation.
  if (event->spontaneous()) return;
  leftForAnotherWindow_ = false;
  Form_Activate();
}

void frmSFTPFileExplore::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || !isVisible()) return;
  if (!isActiveWindow()) {
    // Message and input boxes are modal; a modeless window of the program
    // taking over is what counts as leaving.
    QWidget* now = QApplication::activeWindow();
    if (now && now != this && !now->isModal()) leftForAnotherWindow_ = true;
  } else if (leftForAnotherWindow_) {
    leftForAnotherWindow_ = false;
    Form_Activate();
  }
}

void frmSFTPFileExplore::Form_Activate() {
  const ProcedureName here = where(QStringLiteral("Form_Activate"));
  SftpService& sftp = sftpService();
  if (!sftp.SftpClient().reconnectIfDropped()) {
    strRemoteFile.clear();
    // Hidden once the modal show has started, which it has not yet while
    // the window is being shown.
    QMetaObject::invokeMethod(this, &frmSFTPFileExplore::Unload, Qt::QueuedConnection);
    return;
  }
  runStep(here, [&] { sshConnProps().LoadSSHSettings(); });
  runStep(here, [&] {
    cmdDeleteRemote_->setIcon(explorerIcon(5));
    cmdNewFolderRemote_->setIcon(explorerIcon(4));
    cmdMoveUpLevelRemote_->setIcon(explorerIcon(7));
    cmdRenameRemote_->setIcon(explorerIcon(3));
    cmdRefreshRemote_->setIcon(explorerIcon(8));
    cmdBookmarkRemote_->setIcon(explorerToolbarImage(QStringLiteral("Bookmark")));
    cmdBookmarkClear_->setIcon(explorerToolbarImage(QStringLiteral("ClearBookmarks")));
  });
  runStep(here, [&] {
    const QString folder = explorerStartFolder(
        strStartRemoteFolder, recentFilePaths().value(0),
        [&](const QString& path) { return sftp.bRemoteFolderExists(path); },
        bookmarkedFolders(itemsOf(txtRemotePath_)));
    showPathBoxFolder(folder);
  });
  runStep(here, [&] {
    setWindowTitle(kCaption + (bFoldersOnly ? QStringLiteral(" - select folder") : QStringLiteral(" - select file")));
    cmdLaunchWindowsApp_->setVisible(!bFoldersOnly);
  });
  runStep(here, [&] { ListRemoteFolder(); });
  strRemoteFile.clear();
}

// --- Listing ---------------------------------------------------------------------------

void frmSFTPFileExplore::ListRemoteFolder() {
  // Steps that fail are passed over without a message.
  SftpService& sftp = sftpService();
  QString scriptName;
  runSilently([&] { scriptName = remoteFileName(programVariables().strCurrentScriptPath); });
  // A session the server or the network dropped is opened again here: the
  // way back after the server returns is Refresh.
  if (!sftp.SftpClient().reconnectIfDropped()) {
    const bool dropped = sftp.SftpClient().canReconnect();
    msgBox(connectionDownText(dropped, sftp.SftpClient().lastError()));
    // A dropped session keeps the folder: the next Refresh lists it again.
    if (dropped) return;
    txtRemotePath_->setEditText(kNotConnected);
    strCurrentRemoteFolder_.clear();
    listedEntries_.clear();
    return;
  }

  Hourglass hourglass;
  runSilently([&] {
    gridLinuxFiles_->setRows(gridLinuxFiles_->fixedRows());
    gridLinuxFiles_->setRedraw(false);
  });
  listedEntries_.clear();
  runSilently([&] {
    if (txtRemotePath_->currentText().compare(kNotConnected, Qt::CaseInsensitive) == 0)
      txtRemotePath_->setEditText(QStringLiteral("/"));
  });
  // The folder's absolute path comes with its listing, in the same round
  // trip: the folder as typed is the folder its absolute path names. A path
  // the server cannot resolve is taken as typed, so that it is reported as
  // missing below rather than leaving the old folder in place.
  SftpListing listing;
  runSilently([&] {
    const QString typed = pathBoxFolder();
    strCurrentRemoteFolder_ = typed;
    const auto failure = failureOfStep([&] { listing = sftp.SftpClient().listWithAbsolutePath(typed); });
    if (failure) listing = {{}, failure->number, failure->description, QString()};
    if (!listing.absolutePath.isEmpty()) strCurrentRemoteFolder_ = listing.absolutePath;
  });
  QList<RemoteListingRow> rows;
  runSilently([&] {
    SftpClient& client = sftp.SftpClient();
    // The listing itself tells whether the folder is there, without a look
    // of its own first. A broken session tells nothing: the look follows
    // then (and brings the session back).
    QList<SftpEntry> entries = listing.entries;
    if (!listing.ok()) {
      if (folderCannotBeListed(listing.error) || !sftp.bRemoteFolderExists(strCurrentRemoteFolder_)) {
        Hourglass::notice(QStringLiteral("That folder could not be found"));
        strCurrentRemoteFolder_ = QStringLiteral("/");
        showPathBoxFolder(strCurrentRemoteFolder_);
      }
      entries = client.list(strCurrentRemoteFolder_);
    }
    // Each entry as listed, a link as the link: what Delete and Rename
    // compare with before they act.
    for (const SftpEntry& entry : entries)
      listedEntries_.insert(listingPath(strCurrentRemoteFolder_, entry.name), entry);
    rows = remoteListingRows(strCurrentRemoteFolder_,
                             withLinksToFilesResolved(client, strCurrentRemoteFolder_, entries), bFoldersOnly);
  });
  runSilently([&] { showRemoteListing(*gridLinuxFiles_, rows, explorerFileIcon(1), explorerFileIcon(2)); });
  runSilently([&] { gridLinuxFiles_->setRedraw(true); });
  runSilently([&] {
    showPathBoxFolder(strCurrentRemoteFolder_);
    txtRemotePath_->lineEdit()->end(false);
    txtRemotePath_->setToolTip(shownRemoteName(strCurrentRemoteFolder_));
  });
  runSilently([&] {
    if (scriptName.isEmpty()) return;
    const int row = listedRowOfName(*gridLinuxFiles_, scriptName);
    if (row < 0) return;
    gridLinuxFiles_->setRow(row);
    gridLinuxFiles_->showCell(rowToShowWith(row, gridLinuxFiles_->rows() - 1),
                              gridLinuxFiles_->colIndex(kListingNameKey));
  });
}

// --- Choosing and navigating ---------------------------------------------------------------

void frmSFTPFileExplore::cmdSelect_Click() {
  const ProcedureName here = where(QStringLiteral("cmdSelect_Click"));
  std::optional<ListingRowRef> row;
  runStep(here, [&] { row = currentListingRow(*gridLinuxFiles_); });
  const ExplorerOutcome outcome =
      explorerOutcome(ExplorerAction::Select, bFoldersOnly, row, pathBoxFolder());
  if (outcome.kind == ExplorerOutcome::Kind::Refuse)
    msgBox(outcome.message);
  else if (outcome.kind == ExplorerOutcome::Kind::Choose)
    choose(here.procedure, outcome.path, outcome.saveSettings);
}

void frmSFTPFileExplore::gridLinuxFiles_DblClick() {
  const QString procedure = QStringLiteral("gridLinuxFiles_DblClick");
  std::optional<ListingRowRef> row;
  runStep(where(procedure), [&] { row = currentListingRow(*gridLinuxFiles_); });
  const ExplorerOutcome outcome =
      explorerOutcome(ExplorerAction::DoubleClick, bFoldersOnly, row, pathBoxFolder());
  if (outcome.kind == ExplorerOutcome::Kind::Enter)
    enterFolder(procedure, outcome.path);
  else if (outcome.kind == ExplorerOutcome::Kind::Choose)
    choose(procedure, outcome.path, outcome.saveSettings);
}

void frmSFTPFileExplore::choose(const QString& procedure, const QString& path, bool saveSettings) {
  strRemoteFile = path;
  if (saveSettings) runStep(where(procedure), [&] { sshConnProps().SaveSSHSettings(); });
  done(Accepted);
}

void frmSFTPFileExplore::enterFolder(const QString& procedure, const QString& path) {
  const ProcedureName here = where(procedure);
  runStep(here, [&] {
    strCurrentRemoteFolder_ = path;
    showPathBoxFolder(path);
  });
  // The folder is opened once as a check; the listing then resolves the
  // path (a trailing "/.." becomes the parent) or falls back to the root.
  runStep(here, [&] { sftpService().SftpClient().list(path); });
  ListRemoteFolder();
}

void frmSFTPFileExplore::cmdMoveUpLevelRemote_Click() {
  const std::optional<QString> parent =
      moveUpPath(strCurrentRemoteFolder_, currentListingRow(*gridLinuxFiles_).has_value());
  if (parent) enterFolder(QStringLiteral("cmdMoveUpLevelRemote_Click"), *parent);
}

void frmSFTPFileExplore::cmdRefreshRemote_Click() { ListRemoteFolder(); }

bool frmSFTPFileExplore::eventFilter(QObject* watched, QEvent* event) {
  if (watched == gridLinuxFiles_->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::RightButton) {
          // The row under the mouse becomes current first, as with a left click.
          const QModelIndex index = gridLinuxFiles_->indexAt(press->position().toPoint());
          if (index.isValid()) gridLinuxFiles_->setRow(index.row() + gridLinuxFiles_->fixedRows());
          gridLinuxFiles_MouseDown(press->position().toPoint());
          return true;
        }
        break;
      }
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (drag->mimeData()->hasUrls()) drag->acceptProposedAction();
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList files = droppedLocalFiles(drop->mimeData()->urls());
        drop->acceptProposedAction();
        gridLinuxFiles_OLEDragDrop(files);
        return true;
      }
      default:
        break;
    }
  }
  if ((watched == txtRemotePath_ || watched == txtRemotePath_->lineEdit()) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      ListRemoteFolder();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmSFTPFileExplore::cmdExit_Click() {
  strRemoteFile.clear();
  Unload();
}

void frmSFTPFileExplore::reject() { Unload(); }

void frmSFTPFileExplore::Unload() {
  done(Rejected);
  // The list is built again at the next show. The bookmarks stay in the
  // path box: the connection settings store whatever it holds.
  runSilently([&] { gridLinuxFiles_->setRows(gridLinuxFiles_->fixedRows()); });
  strCurrentRemoteFolder_.clear();
  listedEntries_.clear();
  setWindowTitle(kCaption);
}

// --- Bookmarks ----------------------------------------------------------------------------------

void frmSFTPFileExplore::cmdBookmarkRemote_Click() {
  const ProcedureName here = where(QStringLiteral("cmdBookmarkRemote_Click"));
  // Only the folder listed is marked, never a path typed and not listed.
  if (const std::optional<QString> refusal = refusalOfBookmark(strCurrentRemoteFolder_, pathBoxFolder())) {
    msgBox(*refusal);
    return;
  }
  runStep(here, [&] { setItems(txtRemotePath_, withBookmark(itemsOf(txtRemotePath_), strCurrentRemoteFolder_)); });
  runStep(here, [&] { sshConnProps().SaveSSHSettings(); });
}

void frmSFTPFileExplore::cmdBookmarkClear_Click() {
  const ProcedureName here = where(QStringLiteral("cmdBookmarkClear_Click"));
  runStep(here, [&] { setItems(txtRemotePath_, clearedBookmarks()); });
  runStep(here, [&] { sshConnProps().SaveSSHSettings(); });
  msgBox(kBookmarksClearedText);
}

// --- File operations ---------------------------------------------------------------------------

void frmSFTPFileExplore::cmdCreateNewFile_Click() {
  const std::optional<QString> created = createNewRemoteFile(sftpService(), pathBoxFolder());
  if (!created) return;
  // The new file is the explorer's result: the caller goes on to open it.
  strRemoteFile = *created;
  done(Accepted);
}

void frmSFTPFileExplore::cmdDeleteRemote_Click() {
  if (deleteRemoteEntry(sftpService(), currentListingRow(*gridLinuxFiles_), listedEntryOfCurrentRow()))
    ListRemoteFolder();
}

void frmSFTPFileExplore::cmdRenameRemote_Click() {
  if (renameRemoteEntry(sftpService(), currentListingRow(*gridLinuxFiles_), strCurrentRemoteFolder_,
                         listedEntryOfCurrentRow()))
    ListRemoteFolder();
}

void frmSFTPFileExplore::cmdNewFolderRemote_Click() {
  if (makeRemoteFolder(sftpService(), strCurrentRemoteFolder_)) ListRemoteFolder();
}

void frmSFTPFileExplore::cmdLaunchWindowsApp_Click() {
  editRemoteFileLocally(sftpTransfers(), currentListingRow(*gridLinuxFiles_));
}

void frmSFTPFileExplore::gridLinuxFiles_MouseDown(const QPoint& at) {
  const std::optional<ListingRowRef> row = currentListingRow(*gridLinuxFiles_);
  mnuPopupEditLocally_->setEnabled(row && !isFolderRow(*row));
  mnuPopup_->popup(gridLinuxFiles_->viewport()->mapToGlobal(at));
}

void frmSFTPFileExplore::gridLinuxFiles_OLEDragDrop(const QStringList& localFiles) {
  if (localFiles.isEmpty()) return;
  QCoreApplication::processEvents();
  // The wait pointer shows while each file travels; the questions and
  // messages of the upload get the normal one.
  const DropOutcome outcome = uploadDroppedFiles(sftpService(), localFiles, pathBoxFolder());
  // A connection that is down has been reported already.
  if (sftpService().bSessionActive()) ListRemoteFolder();
  msgBox(copiedFilesSummary(outcome));
}

bool frmSFTPFileExplore::bTypeRequiresDosToUnix(const QString& strLocalPath) {
  return typeRequiresLineEndConversion(strLocalPath);
}

// --- The path box ----------------------------------------------------------------------------------

// The box shows a folder as its name is shown everywhere (an escape for each
// byte that is no text), and what is typed there means the bytes it shows.
QString frmSFTPFileExplore::pathBoxFolder() const { return remoteNameFromShown(txtRemotePath_->currentText()); }

void frmSFTPFileExplore::showPathBoxFolder(const QString& folder) {
  txtRemotePath_->setEditText(shownRemoteName(folder));
}

std::optional<SftpEntry> frmSFTPFileExplore::listedEntryOfCurrentRow() const {
  const std::optional<ListingRowRef> row = currentListingRow(*gridLinuxFiles_);
  if (!row) return std::nullopt;
  const auto found = listedEntries_.constFind(row->path);
  if (found == listedEntries_.cend()) return std::nullopt;
  return *found;
}

// --- Layout ---------------------------------------------------------------------------------------

void frmSFTPFileExplore::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Form_Resize();
}

void frmSFTPFileExplore::Form_Resize() {
  if (isMinimized() || !cmdExit_) return;
  // A failing step is passed over without a message.
  runSilently([&] {
    const TwipsRect window = geometryTwips(this);
    const TwipsRect exit = geometryTwips(cmdExit_);
    const TwipsRect grid = geometryTwips(gridLinuxFiles_);
    const ExplorerLayout layout = explorerLayout({window.width, window.height, exit.width, exit.height, grid.top,
                                                  programVariables().iLayoutAllowance});
    setGeometryTwips(cmdExit_, {layout.exitLeft, layout.buttonTop, exit.width, exit.height});
    for (QPushButton* button : {cmdSelect_, cmdCreateNewFile_, cmdLaunchWindowsApp_}) {
      const TwipsRect now = geometryTwips(button);
      setGeometryTwips(button, {now.left, layout.buttonTop, now.width, now.height});
    }
    setGeometryTwips(gridLinuxFiles_, {grid.left, grid.top, layout.gridWidth, layout.gridHeight});
    const TwipsRect box = geometryTwips(txtRemotePath_);
    setGeometryTwips(txtRemotePath_, {box.left, box.top, layout.gridWidth, box.height});
  });
}

// --- The one instance -------------------------------------------------------------------------------

frmSFTPFileExplore& sftpFileExplore() { return instance.get(); }

void unloadSftpFileExplore() { instance.unload(); }

}  // namespace vxa
