/*
 * Shows the archived revisions of one working copy in a fixed-size dialog and lets the user
 * compare one with that copy or restore it. Form_Load maps strFilePath, which holds a server path,
 * to its local copy, records that file's modification time in remembered_ and fills the grid from
 * the archive folders it keeps in folders_. Compare hands both files to a compare tool set in the
 * registry, or to an owned compare window when none is set. Revert writes a whole revision over
 * the working copy, then has the host reload and upload it. When the dialog finishes, done runs
 * Form_Unload, which compares the file's time with remembered_ and offers to load changes made
 * outside the program.
 */
#include "filehistory/frmViewFileArchives.h"

#include "filehistory/FileArchive.h"
#include "filehistory/LineDiff.h"
#include "filehistory/NamedButton.h"
#include "platform/captionfit.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/fso.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "platform/process.h"
#include "shell/Module1.h"
#include "shell/RegistryAPI.h"
#include "shell/Command.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace vxa {
namespace {

constexpr int kStringType = 1;

// The ProcedureName each runStep in this file gets, naming this form and the given procedure.
ProcedureName where(const char* procedure) {
  return {QString::fromLatin1(procedure), QStringLiteral("Form"), QStringLiteral("frmViewFileArchives"),
          QStringLiteral("(error):")};
}

// Appended only to the Rev text of revisions from the shared folder; the Path column keeps the
// plain file path, which Compare and Revert read.
const QString kSharedRevisionTail = QStringLiteral(" (shared)");

}  // namespace

// Controls are placed in twips on a dialog of fixed size, and fitCaptions runs once every control
// has its geometry.
frmViewFileArchives::frmViewFileArchives(ArchiveViewerHost& host, QWidget* parent)
    : QDialog(parent), host_(host) {
  setObjectName(QStringLiteral("frmViewFileArchives"));
  setWindowTitle(QStringLiteral("VXA Stuido Quindle - File Archives"));
  setAccessibleName(windowTitle());
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  auto* pathCaption = new QLabel(QStringLiteral("Path:"), this);
  lblMasterFilePath_ = new QLabel(this);
  lblMasterFilePath_->setObjectName(QStringLiteral("lblMasterFilePath"));
  auto* nameCaption = new QLabel(QStringLiteral("File name:"), this);
  lblMasterFileName_ = new QLabel(this);
  lblMasterFileName_->setObjectName(QStringLiteral("lblMasterFileName"));
  for (QLabel* bold : {lblMasterFilePath_, lblMasterFileName_}) {
    QFont font = bold->font();
    font.setBold(true);
    bold->setFont(font);
  }
  lblMasterFilePath_->setAccessibleName(QStringLiteral("Path:"));
  lblMasterFileName_->setAccessibleName(QStringLiteral("File name:"));
  auto button = [this](const char* name, const QString& caption) { return namedButton(this, name, caption); };
  cmdCompareFiles_ = button("cmdCompareFiles", QStringLiteral("Compare Files"));
  cmdRevertToPreviousVersion_ = button("cmdRevertToPreviousVersion", QStringLiteral("Revert to archived version"));
  cmdExit_ = button("cmdExit", QStringLiteral("E&xit"));
  myGrid_ = new Grid(this);
  myGrid_->setObjectName(QStringLiteral("myGrid"));
  myGrid_->setAccessibleName(QStringLiteral("Archived revisions"));
  // Cells are read and written by column key; Path holds the revision file that both buttons act
  // on.
  myGrid_->setColumns({{QStringLiteral("Rev"), QStringLiteral("Rev"), 735},
                       {QStringLiteral("Date"), QStringLiteral("Date"), 2400},
                       {QStringLiteral("Path"), QStringLiteral("Path"), 960, true}});

  setGeometryTwips(pathCaption, {120, 120, 1000, 255});
  setGeometryTwips(lblMasterFilePath_, {1140, 120, 3900, 255});
  setGeometryTwips(nameCaption, {120, 420, 1000, 255});
  setGeometryTwips(lblMasterFileName_, {1140, 420, 3900, 255});
  setGeometryTwips(cmdCompareFiles_, {120, 780, 2300, 375});
  setGeometryTwips(cmdRevertToPreviousVersion_, {2520, 780, 2520, 375});
  setGeometryTwips(myGrid_, {120, 1260, 4920, 4980});
  setGeometryTwips(cmdExit_, {3960, 6360, 1080, 375});
  setFixedSize(twipsToPixels(5175), twipsToPixels(7065));
  fitCaptions(this);

  connectCommand(*cmdCompareFiles_, where("cmdCompareFiles_Click"), [this] { cmdCompareFiles_Click(); }, nullptr, this);
  connectCommand(*cmdRevertToPreviousVersion_, where("cmdRevertToPreviousVersion_Click"),
                 [this] { cmdRevertToPreviousVersion_Click(); }, nullptr, this);
  // Closing a visible dialog goes through reject and so through done, where the check for outside
  // changes runs.
  connectCommand(*cmdExit_, where("cmdExit_Click"), [this] { close(); }, nullptr, this);
}

void frmViewFileArchives::Form_Load() {
  runStep(where("Form_Load"), [&] {
    if (strFilePath.isEmpty()) {
      msgBox(QStringLiteral("No primary file found to compare against"));
      return;
    }
    // The empty check must come before the mapping: an empty server path is reported as having no
    // primary file, while a path that maps to nothing or to a missing file is reported by name.
    strFilePath = host_.files().strGetLocalPathFromRemotePath(strFilePath);
    const QFileInfo working(strFilePath);
    if (strFilePath.isEmpty() || !working.isFile()) {
      msgBox(strFilePath + QStringLiteral(" - file could not be found."));
      return;
    }
    // The baseline for Form_Unload; only a later write makes the file newer and brings up the
    // reload question.
    remembered_ = working.lastModified();
    lblMasterFileName_->setText(working.fileName());
    lblMasterFilePath_->setText(working.path());
    LoadUpArchiveGrid();
  });
}

void frmViewFileArchives::LoadUpArchiveGrid() {
  runStep(where("LoadUpArchiveGrid"), [&] {
    // Form_Load has already reported a missing working copy, so this returns without a second
    // message.
    if (strFilePath.isEmpty() || !QFileInfo(strFilePath).isFile()) return;
    const QString root = strArchiveRoot();
    if (!QDir(root).exists()) {
      msgBox(QStringLiteral("No archived files found in: ") + root);
      return;
    }
    // Kept for Revert, which tells a shared revision by comparing its parent folder with
    // folders_.shared.
    folders_ = archiveFoldersOf(strFilePath, root);
    if (!QDir(folders_.own).exists() && folders_.shared.isEmpty()) {
      msgBox(QStringLiteral("No archives for the currently selected file were found"));
      return;
    }
    // Only row 0 is kept; revisions are added from row 1, so rows() <= 1 means none were listed
    // and row() < 1 means no revision is selected.
    myGrid_->setRows(1);
    auto addRows = [&](const QString& folder, bool newestListed, const QString& tail) {
      QList<int> numbers = archivedRevisionNumbers(folder);
      Quicksort(numbers, 0, static_cast<int>(numbers.size()) - 1);
      // The walk goes from the end of the sorted numbers down, highest first. Own {1, 2, 3}: i
      // starts at 1, listing 2 then 1, with 3 left out. Shared {5, 7}: i starts at 1, listing "7
      // (shared)" then "5 (shared)". An empty list, or a single own revision, makes i negative and
      // adds no row.
      for (qsizetype i = numbers.size() - (newestListed ? 1 : 2); i >= 0; --i) {
        const QString path = QDir(folder).filePath(QString::number(numbers[i]));
        const int row = myGrid_->addRow();
        myGrid_->setText(row, QStringLiteral("Rev"), QString::number(numbers[i]) + tail);
        myGrid_->setText(row, QStringLiteral("Path"), path);
        myGrid_->setText(row, QStringLiteral("Date"),
                         QLocale().toString(QFileInfo(path).lastModified(), QLocale::ShortFormat));
      }
    };
    // The newest own revision holds what the working copy holds: it is not
    // listed. A shared folder of the older naming may hold other files'
    // revisions too: each is listed, marked, after the own ones.
    addRows(folders_.own, false, QString());
    if (!folders_.shared.isEmpty()) addRows(folders_.shared, true, kSharedRevisionTail);
    if (myGrid_->rows() <= 1) {
      msgBox(QStringLiteral("No archives found for the currently loaded file"));
    } else {
      // Selects the first listed row, which is the highest own revision when there is one.
      myGrid_->select(1, 1);
    }
  });
}

// Returns an empty string after showing noSelectionText when no revision row is current; callers
// stop on an empty result.
QString frmViewFileArchives::selectedRevision(const QString& noSelectionText) const {
  if (myGrid_->row() < 1) {
    msgBox(noSelectionText);
    return QString();
  }
  return myGrid_->text(myGrid_->row(), QStringLiteral("Path"));
}

void frmViewFileArchives::cmdCompareFiles_Click() {
  runStep(where("cmdCompareFiles_Click"), [&] {
    const QString archived = selectedRevision(QStringLiteral("You must select an archived file to compare against"));
    if (archived.isEmpty()) return;
    if (!QFileInfo(archived).isFile()) {
      msgBox(QStringLiteral("Error! File not found: ") + archived);
      return;
    }
    // An empty tool path, whether unset or blank, opens the built-in compare window instead.
    const QString tool =
        GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kPathToFileCompareToolValue, kStringType, QString()).toString();
    if (tool.isEmpty()) {
      // Owned by this window, so it takes input while this one is modal.
      auto* compare = new frmArchiveCompare(strFilePath, archived, this);
      compare->show();
      return;
    }
    const QString stored =
        GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kCompareToolCommandLineValue, kStringType, QString()).toString();
    // Both paths go into the stored command line through compareToolArguments; the tool starts
    // detached, so this dialog does not wait for it.
    startDetachedProgram(tool, compareToolArguments(stored, strFilePath, archived));
  });
}

// Returns false for a null editor or when loading fails, and leaves the caret alone in that case;
// on success the caret goes to the start of the text.
bool reloadEditorFromWorkingCopy(CodeEditor* editor, const QString& workingCopy) {
  if (!editor) return false;
  if (!runStep({QStringLiteral("cmdRevertToPreviousVersion_Click"), QStringLiteral("Form"),
                QStringLiteral("frmViewFileArchives"), QStringLiteral("(error):")},
               [&] { editor->loadFile(workingCopy); }))
    return false;
  editor->setCaretPosition(0, 0);
  return true;
}

// Shared by Revert and by the unload check; the save runs only after a successful reload, so an
// upload never sends what the editor held before.
bool frmViewFileArchives::reloadAndSave() {
  if (!host_.reloadActiveEditor(strFilePath)) {
    msgBox(QStringLiteral("The restored file could not be loaded into the editor; nothing was uploaded."));
    return false;
  }
  if (!host_.saveActiveEditor()) {
    // The editor and the working copy hold the restored text, the server
    // does not: that is a changed document, whatever stopped the upload.
    host_.markActiveEditorChanged();
    msgBox(QStringLiteral("The restored file was not uploaded.  Its text is in the editor, marked as changed, "
                          "until it is saved."));
    return false;
  }
  return true;
}

void frmViewFileArchives::cmdRevertToPreviousVersion_Click() {
  runStep(where("cmdRevertToPreviousVersion_Click"), [&] {
    if (myGrid_->row() < 1) {
      msgBox(QStringLiteral("You must select an archived file to revert to"));
      return;
    }
    const QString archived = myGrid_->text(myGrid_->row(), QStringLiteral("Path"));
    const QString question = QStringLiteral("Overwite the current file with the selected archived version?");
    // A revision counts as shared only when a shared folder exists and the revision file lies
    // directly in it.
    const bool shared = !folders_.shared.isEmpty() && fso::parentFolderName(archived) == folders_.shared;
    const QString sharedWarning =
        QStringLiteral("Revision ") + fso::fileName(archived) + QStringLiteral(" lies in ") + folders_.shared +
        QStringLiteral(", which files of this name in other folders shared before each file had archives of its "
                       "own, so it may hold another file's text.  ");
    // The warning about another file's text comes before the question, and anything but Yes leaves
    // every file untouched.
    if (msgBox(shared ? sharedWarning + question : question, Buttons::YesNo, QStringLiteral("Confirm file restore")) !=
        Answer::Yes)
      return;
    if (!QFileInfo(archived).isFile()) {
      msgBox(QStringLiteral("Error, could not find file: ") + archived);
      return;
    }
    if (!QFileInfo(strFilePath).isFile()) {
      msgBox(QStringLiteral("Error, could not find primary file: ") + strFilePath);
      return;
    }
    // Only a whole saved file is restored: what a failed write left behind
    // would otherwise replace the server's file.
    const RevisionContent revision = readWholeRevision(archived);
    if (!revision.problem.isEmpty()) {
      msgBox(QStringLiteral("Revision ") + fso::fileName(archived) + QStringLiteral(" was not restored: ") +
             revision.problem + QStringLiteral(", so it is not a whole saved file.  The working copy and the "
                                               "server's file are unchanged."));
      return;
    }
    // Each step needs the one before it: an editor that was not reloaded
    // still holds the old text, which must not be uploaded as the restore.
    // The working copy is replaced whole or not at all.
    if (!runStep(where("cmdRevertToPreviousVersion_Click"), [&] { fso::writeAllBytes(strFilePath, revision.bytes); }))
      return;
    if (!reloadAndSave()) return;
    // Set to now rather than to the file's time, so the write just made is not taken as an outside
    // change when closing reaches Form_Unload.
    remembered_ = QDateTime::currentDateTime();
    close();
  });
}

// Form_Unload runs before the base class finishes, so the reload question shows while the dialog
// is still open.
void frmViewFileArchives::done(int result) {
  Form_Unload();
  QDialog::done(result);
}

void frmViewFileArchives::Form_Unload() {
  runStep(where("Form_Unload"), [&] {
    const QFileInfo working(strFilePath);
    // Without a baseline, such as when Form_Load stopped early, there is nothing to compare and no
    // question is asked.
    if (strFilePath.isEmpty() || !working.isFile() || !remembered_.isValid()) return;
    // Only a time strictly later than the baseline counts as an outside change; an equal time asks
    // nothing.
    if (working.lastModified() <= remembered_) return;
    if (msgBox(QStringLiteral("The file was modified outside of VXA Studio.  Would you like VXA Studio to load the "
                              "updated file version?"),
               Buttons::YesNo, QStringLiteral("File updated")) == Answer::Yes)
      reloadAndSave();
    // The answer covers this change, the reload's own save included.
    remembered_ = QFileInfo(strFilePath).lastModified();
  });
}

}  // namespace vxa
