/*
 * Lists the server paths recorded in the file history database (RemotePath and TimeChanged, newest
 * first) in a grid whose rows the user marks, then fetches the marked files through the
 * ServerFiles given at construction into a folder below the program folder. ReloadGrid rebuilds
 * the grid from the database when the window opens, on Refresh and after every clearing command.
 * Each row shows escaped names but keeps the exact server path as its row data, and every fetch
 * acts on that stored path. The clearing commands go through deleteHistory, which checks that the
 * local store may be written and then makes the program-wide record set read again. Window place
 * is read from the registry in the constructor and written on close, and only one window exists at
 * a time through showFileChangeHistory.
 */
#include "filehistory/frmFileChangeHistory.h"

#include "filehistory/FileArchiveFolders.h"
#include "filehistory/NamedButton.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "platform/interactiongathering.h"
#include "platform/menuitems.h"
#include "platform/process.h"
#include "platform/recordset.h"
#include "platform/storefile.h"
#include "platform/remotenames.h"
#include "platform/windowplace.h"
#include "remote/ConnectionDown.h"
#include "remote/LocalMirror.h"
#include "remote/ServerFiles.h"
#include "shell/ProgramFolderFiles.h"
#include "remote/ServerLayout.h"
#include "remote/ServerPaths.h"
#include "platform/captionfit.h"
#include "shell/Command.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"
#include "shell/RegistryAPI.h"
#include "shell/StoredServerPath.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>

namespace vxa {
namespace {

// The registry value type passed with each of the four window-place numbers read in LoadSettings
// and written in SaveSettings.
constexpr int kDWordType = 4;
// The size the controls are laid out for at least, inside the frame.
constexpr double kLeastWidth = 6225, kLeastHeight = 2190;
const QColor kFileNameColour(0, 0, 255);

// Names the procedure, kind and form under which a step's errors are reported; menu items add
// "_Click" to the item name so each reports under its own handler.
ProcedureName where(const char* procedure) {
  return {QString::fromLatin1(procedure), QStringLiteral("Form"), QStringLiteral("frmFileChangeHistory")};
}

// A function-local QPointer goes null once the window deletes itself on close (WA_DeleteOnClose),
// so showFileChangeHistory builds a fresh window instead of using a dead one.
QPointer<frmFileChangeHistory>& theWindow() {
  static QPointer<frmFileChangeHistory> window;
  return window;
}

// Midnight at the start of the local current date, in ISO text; Clear History Older Than Today
// binds it as the bound parameter, so rows changed today stay.
QString startOfToday() { return QDateTime(QDate::currentDate(), QTime(0, 0)).toString(Qt::ISODate); }

}  // namespace

// Year first with zero-padded fields, so text order follows time order; cmdSelectToday_Click finds
// today's rows by the "yyyy/MM/dd - " start of this same format, so the two formats must change
// together.
QString historyDateText(const QDateTime& when) { return when.toString(QStringLiteral("yyyy/MM/dd - HH:mm:ss")); }

QString frmFileChangeHistory::targetFolder() { return programFolder() + u'/' + kChangedFilesFolderName; }

// files_ is a reference, bound either to the caller's ServerFiles or to the program's SFTP server
// files when null, so whichever it is must outlive this window.
frmFileChangeHistory::frmFileChangeHistory(ServerFiles* files) : files_(files ? *files : sftpServerFiles()) {
  setObjectName(QStringLiteral("frmFileChangeHistory"));
  setWindowTitle(QStringLiteral("VXA Studio - File change history"));
  setAccessibleName(windowTitle());
  setAttribute(Qt::WA_DeleteOnClose);
  auto* client = new QWidget(this);
  setCentralWidget(client);

  gridFileChanges_ = new Grid(client);
  gridFileChanges_->setObjectName(QStringLiteral("gridFileChanges"));
  gridFileChanges_->setAccessibleName(QStringLiteral("File change history"));
  // Column names are what the code looks up through colIndex and setText; the captions and design
  // widths in twips are only shown. Row 0 is the header, which is why every loop below starts at
  // row 1.
  gridFileChanges_->setColumns({{QStringLiteral("Selected"), QStringLiteral("X"), 240},
                                {QStringLiteral("EditDate"), QStringLiteral("Edit Date"), 960},
                                {QStringLiteral("FileName"), QStringLiteral("File Name"), 960},
                                {QStringLiteral("RemotePath"), QStringLiteral("Remote file path"), 960}});
  auto button = [client](const char* name, const QString& caption) { return namedButton(client, name, caption); };
  cmdClearAll_ = button("cmdClearAll", QStringLiteral("C&lear All"));
  cmdSelectAll_ = button("cmdSelectAll", QStringLiteral("Select &All"));
  cmdSelectToday_ = button("cmdSelectToday", QStringLiteral("Select &Today"));
  cmdCopy_ = button("cmdCopy", QStringLiteral("&Fetch"));
  cmdExit_ = button("cmdExit", QStringLiteral("E&xit"));
  setGeometryTwips(gridFileChanges_, {30, 30, 9285, 3675});
  setGeometryTwips(cmdClearAll_, {30, 3780, 1125, 345});
  setGeometryTwips(cmdSelectAll_, {1230, 3780, 1125, 345});
  setGeometryTwips(cmdSelectToday_, {2430, 3780, 1125, 345});
  setGeometryTwips(cmdCopy_, {3630, 3780, 1125, 345});
  setGeometryTwips(cmdExit_, {8220, 3810, 1125, 435});
  // The row has room to the right for captions wider in the interface font
  // than in the one the design was drawn for.
  fitRowToCaptions({cmdClearAll_, cmdSelectAll_, cmdSelectToday_, cmdCopy_});

  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("mnuFile"));
  auto item = [&](const char* name, const QString& caption, const QKeySequence& key, auto handler) {
    QAction* a = addNamedItem(file, name, caption, key);
    ProcedureName click = where(name);
    click.procedure += QStringLiteral("_Click");
    // Each menu item reports its errors under "<item name>_Click", the same naming as the buttons'
    // handlers.
    connectCommand(*a, click, handler, nullptr, this);
    return a;
  };
  item("mnuRefresh", QStringLiteral("Refresh File List"), QKeySequence(Qt::Key_F5), [this] { ReloadGrid(); });
  file->addSeparator();
  item("mnuCopySelected", QStringLiteral("Fetch Selected Files"), QKeySequence(Qt::CTRL | Qt::Key_C),
       [this] { mnuCopySelected_Click(); });
  file->addSeparator();
  item("mnuClearAllHistory", QStringLiteral("Clear All History"), {}, [this] { mnuClearAllHistory_Click(); });
  item("mnuClearHistoryOlderThanToday", QStringLiteral("Clear History Older Than Today"), {},
       [this] { mnuClearHistoryOlderThanToday_Click(); });
  file->addSeparator();
  item("mnuViewTargetFolder", QStringLiteral("View Target Folder"), {}, [this] { mnuViewTargetFolder_Click(); });
  file->addSeparator();
  item("mnuExit", QStringLiteral("Exit"), QKeySequence(Qt::Key_F12), [this] { close(); });

  connectCommand(*cmdClearAll_, where("cmdClearAll_Click"), [this] { cmdClearAll_Click(); }, nullptr, this);
  connectCommand(*cmdSelectAll_, where("cmdSelectAll_Click"), [this] { cmdSelectAll_Click(); }, nullptr, this);
  connectCommand(*cmdSelectToday_, where("cmdSelectToday_Click"), [this] { cmdSelectToday_Click(); }, nullptr, this);
  connectCommand(*cmdCopy_, where("cmdCopy_Click"), [this] { mnuCopySelected_Click(); }, nullptr, this);
  connectCommand(*cmdExit_, where("cmdExit_Click"), [this] { close(); }, nullptr, this);
  // A single click toggles a mark only on a data row and only in the "Selected" column; the header
  // row (0) is never toggled.
  connect(gridFileChanges_, &Grid::click, this, [this] {
    if (gridFileChanges_->mouseRow() > 0 &&
        gridFileChanges_->mouseCol() == gridFileChanges_->colIndex(QStringLiteral("Selected")))
      toggleMark(gridFileChanges_->mouseRow());
  });
  // A double-click toggles the mark from any column of a data row.
  connect(gridFileChanges_, &Grid::dblClick, this, [this] {
    if (gridFileChanges_->mouseRow() > 0) toggleMark(gridFileChanges_->mouseRow());
  });

  // The twips size is the client area of the design, so the menu bar's height is added on top.
  resize(twipsToPixels(9345), twipsToPixels(4305) + menuBar()->sizeHint().height());
  // Nothing stored, it opens below the main window's menus.
  openBelowMainWindowMenus(this);
  // Settings come before the grid is filled: LoadSettings sets the least size and restores any
  // stored place over the one chosen just above.
  LoadSettings();
  ReloadGrid();
}

void frmFileChangeHistory::ReloadGrid() {
  runStep(where("ReloadGrid"), [&] {
    // Cut back to the header row first, so with no history connection the grid ends empty rather
    // than showing stale rows.
    gridFileChanges_->setRows(1);
    if (programVariables().strFileHistoryConnect.isEmpty()) return;
    SqlRows rows;
    // The Database object lives only inside the lambda; the rows are copied out and the grid is
    // filled after it is gone.
    onFileHistory([&] {
      Database db(programVariables().strFileHistoryConnect, Database::OpenMode::ReadOnly);
      rows = db.query(QStringLiteral("SELECT RemotePath, TimeChanged FROM FileHistory ORDER BY TimeChanged DESC"));
    });
    // Redraw is off while rows are added and turned back on once the columns are sized.
    gridFileChanges_->setRedraw(false);
    const int selected = gridFileChanges_->colIndex(QStringLiteral("Selected"));
    const int name = gridFileChanges_->colIndex(QStringLiteral("FileName"));
    for (const QVariantList& record : rows.rows) {
      const QString path = serverPathOfStored(record.value(0));
      // Entries whose path equals kCompileStubPath, compared case-insensitively, are never listed.
      if (path.compare(kCompileStubPath, Qt::CaseInsensitive) == 0) continue;
      const int row = gridFileChanges_->addRow();
      gridFileChanges_->setCellChecked(row, selected, GridCheck::Unchecked);
      // Shown with escapes; the row keeps the exact path it acts on.
      gridFileChanges_->setText(row, QStringLiteral("RemotePath"), shownRemoteName(path));
      gridFileChanges_->setRowData(row, path);
      gridFileChanges_->setText(row, QStringLiteral("FileName"), shownRemoteName(remoteFileName(path)));
      gridFileChanges_->setCellForeColor(row, name, kFileNameColour);
      gridFileChanges_->setText(row, QStringLiteral("EditDate"), historyDateText(record.value(1).toDateTime()));
    }
    gridFileChanges_->autoSize(1, 3);
    gridFileChanges_->setRedraw(true);
  });
}

// Any state other than Checked counts as unmarked.
bool frmFileChangeHistory::marked(int row) const {
  return gridFileChanges_->cellChecked(row, gridFileChanges_->colIndex(QStringLiteral("Selected"))) ==
         GridCheck::Checked;
}

void frmFileChangeHistory::toggleMark(int row) {
  // Rows outside 1 to rows()-1, such as a mouse row left over from an earlier grid, are ignored.
  if (row < 1 || row >= gridFileChanges_->rows()) return;
  gridFileChanges_->setCellChecked(row, gridFileChanges_->colIndex(QStringLiteral("Selected")),
                                   marked(row) ? GridCheck::Unchecked : GridCheck::Checked);
}

void frmFileChangeHistory::setAllMarks(bool on) {
  const int col = gridFileChanges_->colIndex(QStringLiteral("Selected"));
  for (int row = 1; row < gridFileChanges_->rows(); ++row)
    gridFileChanges_->setCellChecked(row, col, on ? GridCheck::Checked : GridCheck::Unchecked);
}

void frmFileChangeHistory::cmdSelectToday_Click() {
  // Builds today's date in the "yyyy/MM/dd - " start of historyDateText; rows whose Edit Date text
  // holds it get marked. It only adds marks, so rows already marked from other days stay marked.
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd - "));
  const int col = gridFileChanges_->colIndex(QStringLiteral("Selected"));
  for (int row = 1; row < gridFileChanges_->rows(); ++row) {
    if (gridFileChanges_->text(row, QStringLiteral("EditDate")).contains(today, Qt::CaseInsensitive))
      gridFileChanges_->setCellChecked(row, col, GridCheck::Checked);
  }
}

// Walks the marked rows, maps each server path to a path below the target, makes its folder, and
// gathers one fetch request per placeable file. After one batch fetch it tallies what arrived,
// what is missing and what failed, and sums it all up in a single message.
void frmFileChangeHistory::mnuCopySelected_Click() {
  runStep(where("mnuCopySelected_Click"), [&] {
    const QString target = targetFolder();
    int markedCount = 0;
    // Why files could not be put into the target, each said once however
    // many files it stopped (a file in the way stops them all alike).
    QStringList folderProblems;
    int notPlaced = 0;
    QList<SftpFetch> wanted;
    for (int row = 1; row < gridFileChanges_->rows(); ++row) {
      if (!marked(row)) continue;
      ++markedCount;
      const QString serverPath = gridFileChanges_->rowData(row).toString();
      // Below the target the file keeps its server folders: two files of one
      // name from different folders are both kept.
      const QString local = mirrorPathFromServerPath(target, serverPath);
      // An empty local path means the server path cannot be placed below the target; it is
      // reported on its own and counted neither as not placed nor as failed.
      if (local.isEmpty()) {
        msgBox(kPathOutsideMirrorText + shownRemoteName(serverPath));
        continue;
      }
      if (const QString why = makeFolderPathSayingWhy(QFileInfo(local).path()); !why.isEmpty()) {
        if (!folderProblems.contains(why)) folderProblems << why;
        ++notPlaced;
        continue;
      }
      wanted.append({serverPath, local, false});
    }
    // Checked only after the loop, because a marked count of zero is known only once every row has
    // been seen.
    if (markedCount == 0) {
      msgBox(QStringLiteral("No files selected"), applicationTitle());
      return;
    }
    // With the connection down nothing is asked for, and no file is called
    // missing: the count's message says why.
    const bool reachable = wanted.isEmpty() || files_.bRemoteFolderExists(QStringLiteral("/"));
    const QList<ServerFiles::Fetched> fetched =
        reachable ? files_.fetchSeveral(wanted, false) : QList<ServerFiles::Fetched>{};
    int arrived = 0, fetchFailed = reachable ? 0 : int(wanted.size());
    QStringList missing, failed;
    // Outcome i is matched with wanted[i], so the results are taken to be in the order the
    // requests were made.
    for (qsizetype i = 0; i < fetched.size(); ++i) {
      switch (fetched[i].outcome) {
        case ServerFiles::Fetched::Outcome::Copied: ++arrived; break;
        case ServerFiles::Fetched::Outcome::Missing: missing << wanted[i].remotePath; break;
        case ServerFiles::Fetched::Outcome::Failed:
          if (fetched[i].why.isEmpty())
            ++fetchFailed;
          else
            failed << fetched[i].why;  // it names the file
          break;
      }
    }
    QStringList why;
    // For example, one problem text P that stopped 2 files gives "P, so 2 marked files could not
    // be put into <target>".
    if (notPlaced > 0)
      why << folderProblems.join(QStringLiteral("; ")) + QStringLiteral(", so ") + QString::number(notPlaced) +
                 QStringLiteral(" marked files could not be put into ") + target;
    // A download fails without a word of its own while the connection is
    // down.
    if (fetchFailed > 0 && (!reachable || connectionFoundDown() || !files_.bRemoteFolderExists(QStringLiteral("/"))))
      why << QStringLiteral("the connection to the server is down, so ") + QString::number(fetchFailed) +
                 QStringLiteral(" marked files could not be fetched");
    else if (fetchFailed > 0)
      why << QString::number(fetchFailed) + QStringLiteral(" marked files could not be fetched");
    // What was not fetched is listed in this one message, however many.
    QString text = QString::number(arrived) + QStringLiteral(" files copied") +
                   (why.isEmpty() ? QString() : QStringLiteral(": ") + why.join(QStringLiteral(".  ")) + u'.');
    const QString kCrLf = QStringLiteral("\r\n");
    if (!missing.isEmpty())
      text += kCrLf + kCrLf + QString::number(missing.size()) + QStringLiteral(" marked files are not on the server:") +
              kCrLf + boundedList(missing);
    if (!failed.isEmpty())
      text += kCrLf + kCrLf + QString::number(failed.size()) + QStringLiteral(" marked files could not be fetched:") +
              kCrLf + boundedList(failed);
    msgBox(text, applicationTitle());
    // The target folder is opened only when at least one file arrived.
    if (arrived > 0) mnuViewTargetFolder_Click();
  });
}

void frmFileChangeHistory::mnuViewTargetFolder_Click() {
  runStep(where("mnuViewTargetFolder_Click"), [&] {
    const QString target = targetFolder();
    // The folder is made first, so View Target Folder works even before anything has been fetched.
    if (const QString why = makeFolderPathSayingWhy(target); !why.isEmpty()) {
      msgBox(QStringLiteral("The folder ") + target + QStringLiteral(" could not be made: ") + why + u'.');
      return;
    }
    if (!openDocument(target))
      msgBox(QStringLiteral("There is no program on this computer to show folders, so the folder was not "
                            "opened.  The fetched files are in ") +
             target);
  });
}

void frmFileChangeHistory::deleteHistory(const QString& sql, const QVariantList& params) {
  // Without a history connection nothing is deleted and no message is shown.
  if (programVariables().strFileHistoryConnect.isEmpty()) return;
  if (const QString refusal = localStoreWriteRefusal(LocalStoreId::FileHistory); !refusal.isEmpty()) {
    msgBox(QStringLiteral("The file history could not be cleared: ") + refusal + u'.');
    return;
  }
  // The shared record set is read again only when it exists and is open; the grid is reloaded
  // after the database work is done.
  onFileHistory([&] {
    Database db(programVariables().strFileHistoryConnect);
    db.execute(sql, params);
    if (auto rs = programVariables().rsFileHistory; rs && rs->isOpen()) rs->requery();
  });
  ReloadGrid();
}

void frmFileChangeHistory::mnuClearAllHistory_Click() {
  runStep(where("mnuClearAllHistory_Click"), [&] { deleteHistory(QStringLiteral("DELETE FROM FileHistory"), {}); });
}

void frmFileChangeHistory::mnuClearHistoryOlderThanToday_Click() {
  runStep(where("mnuClearHistoryOlderThanToday_Click"), [&] {
    deleteHistory(QStringLiteral("DELETE FROM FileHistory WHERE TimeChanged < ?"), {startOfToday()});
  });
}

void frmFileChangeHistory::LoadSettings() {
  runStep(where("LoadSettings"), [&] {
    // Nothing stored keeps the fresh place below the main window's menus.
    auto value = [&](const char* name) {
      // Each value defaults to kNothingStored when missing, so a value that was never saved still
      // reaches restoreOuterGeometryTwips.
      return GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, QString::fromLatin1(name), kDWordType,
                         kNothingStored)
          .toDouble();
    };
    setLeastSizeTwips(this, kLeastWidth, kLeastHeight, SizeMeasure::Inside);
    restoreOuterGeometryTwips(this, {value("FileHistoryLeft"), value("FileHistoryTop"), value("FileHistoryWidth"),
                                     value("FileHistoryHeight")});
  });
}

// Rounded to whole twips and written to the same four values LoadSettings reads.
void frmFileChangeHistory::SaveSettings() {
  runStep(where("SaveSettings"), [&] {
    const TwipsRect now = outerGeometryTwips(this);
    SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, QStringLiteral("FileHistoryLeft"), kDWordType, qRound(now.left));
    SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, QStringLiteral("FileHistoryTop"), kDWordType, qRound(now.top));
    SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, QStringLiteral("FileHistoryWidth"), kDWordType, qRound(now.width));
    SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, QStringLiteral("FileHistoryHeight"), kDWordType, qRound(now.height));
  });
}

void frmFileChangeHistory::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // A minimized window keeps its layout, so restoring it brings back the last one.
  if (isMinimized()) return;
  runSilently([&] {
    const TwipsRect outer = geometryTwips(this);
    // Sizes below the least size are clamped, so the buttons and grid keep the least layout
    // instead of moving off the window. For example, a height of 4305 puts the buttons' top at
    // 3180, and a width of 9345 puts Exit at 8100 with the grid 9165 wide and 3100 high.
    const double w = std::max(kLeastWidth, outer.width), h = std::max(kLeastHeight, outer.height);
    TwipsRect exit = geometryTwips(cmdExit_);
    exit.top = h - 900 - 225;
    exit.left = w - 1245;
    setGeometryTwips(cmdExit_, exit);
    // The other buttons keep their left and size and only follow Exit's top.
    for (QPushButton* b : {cmdClearAll_, cmdSelectAll_, cmdSelectToday_, cmdCopy_}) {
      TwipsRect r = geometryTwips(b);
      r.top = exit.top;
      setGeometryTwips(b, r);
    }
    TwipsRect grid = geometryTwips(gridFileChanges_);
    grid.width = w - 180;
    grid.height = h - 1035 - 170;
    setGeometryTwips(gridFileChanges_, grid);
  });
}

void frmFileChangeHistory::closeEvent(QCloseEvent* event) {
  // The place is saved before the base close runs, while the window still has its geometry.
  SaveSettings();
  QMainWindow::closeEvent(event);
}

void showFileChangeHistory(ServerFiles& files) {
  QPointer<frmFileChangeHistory>& window = theWindow();
  // An open window is reused; it is built only when none exists or the last one was deleted.
  if (!window) window = new frmFileChangeHistory(&files);
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace vxa
