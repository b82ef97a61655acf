/*
 * Searches either the files open in editor tabs (through their local copies) or a server folder
 * filtered by extension patterns, and lists each hit in a grid with file name, line, text and a
 * hidden exact path. SearchWindowHost supplies the server files, the open tab paths, the editors
 * and the way files are opened. cmdSearch_Click runs the whole search itself while Stop and
 * closing can still act, so searching_ blocks a second search, a QPointer detects the window's
 * deletion, and closeWhenSearchEnds_ puts off a close asked for meanwhile. The result buttons act
 * on the selected remote hit only after checking that the file is still on the server. Options,
 * place and recent terms and folders are kept in the registry by LoadPosition and SavePosition;
 * fitCaptions records how far captions grew, and resizeEvent passes that to searchWindowLayout.
 */
#include "filehistory/frmSearchFiles.h"

#include "filehistory/NamedButton.h"
#include "filehistory/SearchSettings.h"
#include "filehistory/SearchWindowLayout.h"
#include "platform/codeeditor.h"
#include "platform/codeeditortext.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "platform/remotenames.h"
#include "platform/windowplace.h"
#include "remote/ShellQuote.h"
#include "remote/ServerPaths.h"
#include "remote/frmSFTPFileExplore.h"
#include "platform/captionfit.h"
#include "shell/RegistryAPI.h"
#include "shell/frmTextView.h"
#include "shell/Command.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>

namespace vxa {
namespace {

// Registry value types used by SavePosition and LoadPosition: the first for text values, the
// second for numbers.
constexpr int kStringType = 1;
constexpr int kDWordType = 4;
const QColor kHitTextColour(0, 0, 255);
const QString kNoMatches = QStringLiteral("No matches found");
const QString kMissingOnServer = QStringLiteral("File does not exist on remote server: ");

// Errors are reported under the search window's procedure names.
ProcedureName where(const char* procedure) {
  return searchWindowProcedure(QString::fromLatin1(procedure));
}

// Gives a widget the object name the code and tests find it by, plus an accessible name, and hands
// it back so it can be created in one expression.
template <typename W>
W* named(W* widget, const char* name, const QString& accessible) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setAccessibleName(accessible);
  return widget;
}

QComboBox* editableCombo(QWidget* parent, const char* name, const QString& accessible) {
  auto* box = named(new QComboBox(parent), name, accessible);
  box->setEditable(true);
  // NoInsert stops Enter from adding the typed text as an item; the recent lists are managed only
  // by recordRecent and fillRecent.
  box->setInsertPolicy(QComboBox::NoInsert);
  return box;
}

// Right-aligned against its box, with the box as its buddy, and an accessible name the same as its
// text.
QLabel* buddyLabel(QWidget* parent, const char* name, const QString& text, QWidget* buddy) {
  auto* label = named(new QLabel(text, parent), name, text);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setBuddy(buddy);
  return label;
}

// The boxes refuse what a terminal would act on even inside quotes. The
// search text may hold tabs: the command puts them in without typing one.
void refuseControlCharacters(const QString& text, bool tabsAllowed = false) {
  QString checked = text;
  if (tabsAllowed) checked.remove(QLatin1Char('\t'));
  // The check runs on the text with its tabs removed, but the refusal quotes the text as typed.
  // The thrown error makes runStep in cmdSearch_Click report failure, so the search never starts.
  if (containsControlCharacter(checked)) throw RuntimeError(kErrUnsafeShellText, controlCharacterRefusalText(text));
}

// %1 is the shown file name, %2 the hit's line and %3 the searched text.
const QString kPreviewNotSearched = QStringLiteral(
    "The preview shows the working copy of %1, not the file the search looked in: line %2 of the working copy does "
    "not hold \"%3\".");

}  // namespace

PreviewPlacement previewPlacement(int hitLine, int lineCount) {
  if (lineCount <= 0) return {0, 0};
  if (hitLine >= lineCount) return {std::max(0, lineCount - 2), lineCount - 1};
  if (hitLine >= 3) return {hitLine - 2, hitLine};
  return {std::min(1, lineCount - 1), hitLine};
}

frmSearchFiles::frmSearchFiles(SearchWindowHost& host) : host_(host) {
  setObjectName(QStringLiteral("frmSearchFiles"));
  setWindowTitle(QStringLiteral("File Search"));
  setAccessibleName(windowTitle());
  // Stays above the main window, and is deleted when it closes.
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setAttribute(Qt::WA_DeleteOnClose);
  QFont designFont = font();
  designFont.setPointSizeF(8.25);
  // The design font is set before any geometry, so fitCaptions measures captions in it.
  setFont(designFont);

  txtSearchString_ = editableCombo(this, "txtSearchString", QStringLiteral("Search string:"));
  labelSearchString_ = buddyLabel(this, "labelSearchString", QStringLiteral("Search string:"), txtSearchString_);
  chkSearchOpenTabsOnly_ = named(new QCheckBox(QStringLiteral("Search text in open tabs only"), this),
                                 "chkSearchOpenTabsOnly", QStringLiteral("Search text in open tabs only"));
  // Tabs-only is the start state; chkSearchOpenTabsOnly_Click at the end of the constructor
  // enables the controls to match.
  chkSearchOpenTabsOnly_->setChecked(true);
  cmbFileExtension_ = editableCombo(this, "cmbFileExtension", QStringLiteral("File extension:"));
  cmbFileExtension_->addItems({"*.*", "*.VXA", "*.PS", "*.VXA,*.PS", "*.VXA,*.VXX,*.CS", "*.JS",
                               "*.VXA,*.VXX,*.CS,*.PS,*.VXH, *.JS"});
  cmbFileExtension_->setCurrentText(QStringLiteral("*.VXA,*.PS"));
  lableFileFilter_ = buddyLabel(this, "lableFileFilter", QStringLiteral("File extension:"), cmbFileExtension_);
  txtDirectoryPath_ = editableCombo(this, "txtDirectoryPath", QStringLiteral("Directory:"));
  labelDirectory_ = buddyLabel(this, "labelDirectory", QStringLiteral("Directory:"), txtDirectoryPath_);
  cmdBrowse_ = named(new QPushButton(QStringLiteral("Browse"), this), "cmdBrowse", QStringLiteral("Browse"));
  chkIncludeSubdirectories_ = named(new QCheckBox(QStringLiteral("Include subdirectories"), this),
                                    "chkIncludeSubdirectories", QStringLiteral("Include subdirectories"));
  optShowInSeperateForm_ = named(new QRadioButton(QStringLiteral("Preview in seperate form"), this),
                                 "optShowInSeperateForm", QStringLiteral("Preview in seperate form"));
  optShowTextOnMainForm_ = named(new QRadioButton(QStringLiteral("Preview on main form"), this),
                                 "optShowTextOnMainForm", QStringLiteral("Preview on main form"));
  optShowTextOnMainForm_->setChecked(true);
  gridList_ = named(new Grid(this), "gridList", QStringLiteral("Search results"));
  gridList_->setColumns({{QStringLiteral("FileName"), QStringLiteral("File Name"), 4290},
                         {QStringLiteral("Line"), QStringLiteral("Line"), 960},
                         {QStringLiteral("Text"), QStringLiteral("Text"), 960},
                         {QStringLiteral("Path"), QStringLiteral("Path"), 960, true}});
  auto button = [this](const char* name, const QString& caption) { return namedButton(this, name, caption); };
  cmdSearch_ = button("cmdSearch", QStringLiteral("&Search"));
  cmdSearch_->setDefault(true);
  cmdStop_ = button("cmdStop", QStringLiteral("S&top"));
  // Stop is shown in Search's place only while a server search runs.
  cmdStop_->hide();
  cmdPreview_ = button("cmdPreview", QStringLiteral("&Preview"));
  cmdLoadFile_ = button("cmdLoadFile", QStringLiteral("&Load File In VXA Studio"));
  cmdShowInNotepad_ = button("cmdShowInNotepad", QStringLiteral("Edit In &Notepad"));
  cmdEditLocally_ = button("cmdEditLocally", QStringLiteral("Edit &Locally"));
  cmdExit_ = button("cmdExit", QStringLiteral("E&xit"));
  // The result buttons stay off until a server search completes with hits.
  setResultButtonsEnabled(false);

  // Design places in twips (left, top, width, height).
  setGeometryTwips(labelSearchString_, {0, 60, 1275, 255});
  setGeometryTwips(txtSearchString_, {1380, 0, 8685, 315});
  setGeometryTwips(chkSearchOpenTabsOnly_, {60, 420, 6015, 255});
  setGeometryTwips(lableFileFilter_, {0, 750, 1275, 255});
  setGeometryTwips(cmbFileExtension_, {1350, 720, 4065, 315});
  setGeometryTwips(labelDirectory_, {0, 1110, 1275, 255});
  setGeometryTwips(txtDirectoryPath_, {1350, 1080, 8715, 315});
  setGeometryTwips(cmdBrowse_, {10140, 1080, 825, 315});
  setGeometryTwips(chkIncludeSubdirectories_, {60, 1440, 2175, 255});
  setGeometryTwips(optShowInSeperateForm_, {60, 1740, 3945, 255});
  setGeometryTwips(optShowTextOnMainForm_, {60, 2010, 3975, 255});
  setGeometryTwips(gridList_, {30, 2310, 10935, 4185});
  setGeometryTwips(cmdSearch_, {30, 6570, 945, 405});
  setGeometryTwips(cmdPreview_, {1050, 6570, 945, 405});
  setGeometryTwips(cmdLoadFile_, {2070, 6570, 1905, 405});
  setGeometryTwips(cmdShowInNotepad_, {4050, 6570, 1515, 405});
  setGeometryTwips(cmdEditLocally_, {5640, 6570, 1305, 405});
  setGeometryTwips(cmdExit_, {10020, 6570, 945, 405});
  // Caption fitting widens from the design places set above, so it must come after them.
  fitCaptions();
  setMinimumSize(twipsToPixels(kSearchWindowMinWidth), twipsToPixels(kSearchWindowMinHeight));
  resize(twipsToPixels(10995), twipsToPixels(6990));
  // Nothing stored, it opens below the main window's menus.
  openBelowMainWindowMenus(this);

  connectCommand(*cmdSearch_, where("cmdSearch_Click"), [this] { cmdSearch_Click(); }, nullptr, this);
  connectCommand(*cmdStop_, where("cmdStop_Click"), [this] { cmdStop_Click(); }, nullptr, this);
  // Enter in the search box goes straight to cmdSearch_Click, and its searching_ check keeps it
  // from starting a second search.
  connect(txtSearchString_->lineEdit(), &QLineEdit::returnPressed, this, &frmSearchFiles::cmdSearch_Click);
  connectCommand(*cmdPreview_, where("cmdPreview_Click"), [this] { cmdPreview_Click(); }, nullptr, this);
  connectCommand(*cmdLoadFile_, where("cmdLoadFile_Click"), [this] { cmdLoadFile_Click(); }, nullptr, this);
  connectCommand(*cmdShowInNotepad_, where("cmdShowInNotepad_Click"), [this] { cmdShowInNotepad_Click(); }, nullptr,
                 this);
  connectCommand(*cmdEditLocally_, where("cmdEditLocally_Click"), [this] { cmdEditLocally_Click(); }, nullptr, this);
  connectCommand(*cmdBrowse_, where("cmdBrowse_Click"), [this] { cmdBrowse_Click(); }, nullptr, this);
  connectCommand(*cmdExit_, where("cmdExit_Click"), [this] { close(); }, nullptr, this);
  connectCheckMark(*chkSearchOpenTabsOnly_, where("chkSearchOpenTabsOnly_Click"),
                   [this](bool) { chkSearchOpenTabsOnly_Click(); }, this);
  connect(gridList_, &Grid::click, this, &frmSearchFiles::gridList_Click);
  connect(gridList_, &Grid::dblClick, this, &frmSearchFiles::gridList_DblClick);

  LoadUpTasks();
  // Run once here so the enabled controls match whatever LoadPosition restored for tabs-only.
  chkSearchOpenTabsOnly_Click();
}

// A window taken down while its search runs (by the program's end, say)
// stops that search; its frame finds the window gone and drops the answer.
frmSearchFiles::~frmSearchFiles() {
  if (searching_) stopRemoteSearch();
}

// Captions show whole in the font the desktop gives: a check box or option
// grows to the right, and a button of the bottom row too, the buttons
// after it moving along.
void frmSearchFiles::fitCaptions() {
  for (QAbstractButton* box : std::initializer_list<QAbstractButton*>{
           chkSearchOpenTabsOnly_, chkIncludeSubdirectories_, optShowInSeperateForm_, optShowTextOnMainForm_}) {
    TwipsRect place = geometryTwips(box);
    place.width = captionWidthTwips(box);
    setGeometryTwips(box, place);
  }
  fitRowToCaptions({cmdSearch_, cmdPreview_, cmdLoadFile_, cmdShowInNotepad_, cmdEditLocally_});
  TwipsRect stop = geometryTwips(cmdSearch_);
  // Stop takes Search's place, so it gets Search's rectangle, widened if its own caption needs
  // more.
  stop.width = std::max(stop.width, captionWidthTwips(cmdStop_));
  setGeometryTwips(cmdStop_, stop);
  // The captions left of the boxes keep one width, the widest one's; the
  // boxes start later by what it grew.
  const std::initializer_list<QLabel*> captions = {labelSearchString_, lableFileFilter_, labelDirectory_};
  double widest = 0;
  for (QLabel* caption : captions) widest = std::max(widest, captionWidthTwips(caption));
  // Never negative: for example, a widest caption of 1500 against the design's 1275 gives 225, and
  // every box moves 225 to the right.
  captionGrowth_ = std::max(0.0, widest - geometryTwips(labelSearchString_).width);
  for (QLabel* caption : captions) {
    TwipsRect place = geometryTwips(caption);
    place.width += captionGrowth_;
    setGeometryTwips(caption, place);
  }
  for (QComboBox* box : {txtSearchString_, cmbFileExtension_, txtDirectoryPath_}) {
    TwipsRect place = geometryTwips(box);
    place.left += captionGrowth_;
    setGeometryTwips(box, place);
  }
  TwipsRect browse = geometryTwips(cmdBrowse_);
  // Not clamped, so a caption narrower than the design narrows the Browse button too; resizeEvent
  // uses this growth to place it.
  browseGrowth_ = captionWidthTwips(cmdBrowse_) - browse.width;
  browse.width += browseGrowth_;
  setGeometryTwips(cmdBrowse_, browse);
}

void frmSearchFiles::LoadUpTasks() {
  LoadPosition();
  // Only when nothing was restored: the active file's folder is taken, so "/a/b/c.vxa" gives
  // "/a/b", and a path with no slash gives empty text.
  if (txtDirectoryPath_->currentText().isEmpty()) {
    const QString active = host_.activeFilePath();
    const qsizetype slash = active.lastIndexOf(QLatin1Char('/'));
    txtDirectoryPath_->setCurrentText(slash >= 0 ? active.left(slash) : QString());
  }
  const QString defaultText = host_.defaultSearchText();
  // Any default search text from the host replaces the restored one.
  if (!defaultText.isEmpty()) txtSearchString_->setCurrentText(defaultText);
}

void frmSearchFiles::chkSearchOpenTabsOnly_Click() {
  // Tabs-only turns off the folder, extension, subfolder and preview-place controls, since a tab
  // hit is shown in its editor directly.
  const bool remote = !chkSearchOpenTabsOnly_->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{chkIncludeSubdirectories_, optShowInSeperateForm_,
                                                    optShowTextOnMainForm_, txtDirectoryPath_, cmdBrowse_,
                                                    cmbFileExtension_})
    w->setEnabled(remote);
}

void frmSearchFiles::setResultButtonsEnabled(bool enabled) {
  for (QPushButton* b : {cmdPreview_, cmdLoadFile_, cmdShowInNotepad_, cmdEditLocally_}) b->setEnabled(enabled);
}

void frmSearchFiles::cmdSearch_Click() {
  // A search already running, whether through Enter or the button, ignores this one.
  if (searching_) return;
  const ProcedureName here = where("cmdSearch_Click");
  const bool tabsOnly = chkSearchOpenTabsOnly_->isChecked();
  const QString text = txtSearchString_->currentText();
  const QString folder = txtDirectoryPath_->currentText();
  // The rows of an earlier search never stand under a text they were not
  // found for, also when this one is refused.
  gridList_->setRows(1);
  setResultButtonsEnabled(false);
  if (!tabsOnly) {
    if (folder.isEmpty()) {
      msgBox(QStringLiteral("You need to select a root directory to start the search in"));
      return;
    }
    const QString extensions = cmbFileExtension_->currentText();
    // The patterns must hold a dot: "VXA" is refused and "*.VXA" is accepted.
    if (extensions.isEmpty() || !extensions.contains(QLatin1Char('.'))) {
      msgBox(QStringLiteral("You must specify a file extension to search against in the form of '.EXT'"));
      return;
    }
    if (!runStep(here, [&] {
          refuseControlCharacters(text, true);
          refuseControlCharacters(folder);
          refuseControlCharacters(extensions);
        }))
      return;
  }

  // A second search must not start while the first one waits for the
  // server; Stop takes the Search button's place meanwhile.
  searching_ = true;
  searchedText_ = text;
  // Closing or deleting the window during the search nulls this pointer, and the code after the
  // search checks it before touching any member.
  const QPointer<frmSearchFiles> self(this);
  cmdSearch_->setEnabled(false);
  // Only a server search can be stopped; a tabs-only search never shows Stop.
  if (!tabsOnly) {
    cmdSearch_->hide();
    cmdStop_->show();
  }
  // Lets the button swap and the disabled Search button show before the search starts.
  doEvents();
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  gridList_->setRedraw(false);
  // Completed is kept for a tabs-only search, which adds its rows directly through SearchOpenTabs.
  RemoteSearchResult::Outcome outcome = RemoteSearchResult::Outcome::Completed;
  QList<SearchHit> hits;
  runStep(here, [&] {
    if (tabsOnly) {
      SearchOpenTabs();
    } else {
      RemoteSearchResult result =
          SearchFiles(host_.files(), {folder, searchPatterns(cmbFileExtension_->currentText()), text,
                                     chkIncludeSubdirectories_->isChecked()});
      outcome = result.outcome;
      hits = std::move(result.hits);
    }
  });
  QGuiApplication::restoreOverrideCursor();
  // Whatever ended the program or this window meanwhile, the answer is
  // dropped here and nothing of the window is touched.
  if (!self) return;
  // Server hits are added only after the window is known to still exist.
  for (const SearchHit& hit : hits) AddMatchToTree(hit);
  gridList_->autoSize(0, 1);
  gridList_->setRedraw(true);
  searching_ = false;
  cmdStop_->hide();
  cmdSearch_->show();
  cmdSearch_->setEnabled(true);
  // A close asked for during the search was put off by closeEvent and happens now, before recent
  // entries are recorded or the place is saved.
  if (closeWhenSearchEnds_) {
    close();
    return;
  }

  // Recent entries and settings are kept even when the search was stopped or failed, but "No
  // matches found" and the result buttons follow only a completed search.
  recordRecent();
  SavePosition();
  if (outcome != RemoteSearchResult::Outcome::Completed) return;
  if (gridList_->rows() <= 1) {
    msgBox(kNoMatches);
  } else if (!tabsOnly) {
    // The buttons are for server hits; tab hits are shown by clicking them.
    setResultButtonsEnabled(true);
  }
}

void frmSearchFiles::cmdStop_Click() {
  if (searching_) stopRemoteSearch();
}

void frmSearchFiles::SearchOpenTabs() {
  const QString text = txtSearchString_->currentText();
  for (const QString& path : host_.openFilePaths()) {
    // Tabs with an empty path are skipped; each other tab is searched in its local copy, but the
    // hit keeps the server path.
    if (path.isEmpty()) continue;
    for (const SearchHit& hit : searchLocalCopy(path, host_.files().strGetLocalPathFromRemotePath(path), text))
      AddMatchToTree(hit);
  }
}

void frmSearchFiles::AddMatchToTree(const SearchHit& hit) {
  runStep(where("AddMatchToTree"), [&] {
    // One row per hit, added below what is already there.
    const int row = gridList_->addRow({hit.path});
    // The row shows the name; the hidden path keeps its exact bytes, so
    // the hit opens that file and no other that shows alike.
    gridList_->setText(row, QStringLiteral("FileName"), shownRemoteName(remoteFileName(hit.path)));
    gridList_->setText(row, QStringLiteral("Path"), hit.path);
    gridList_->setText(row, QStringLiteral("Line"), QString::number(hit.line));
    gridList_->setText(row, QStringLiteral("Text"), hit.text);
    gridList_->setCellForeColor(row, gridList_->colIndex(QStringLiteral("Text")), kHitTextColour);
  });
}

bool frmSearchFiles::currentHit(QString& path, int& line) const {
  const int row = gridList_->row();
  if (row < 1) return false;
  path = gridList_->text(row, QStringLiteral("Path"));
  bool ok = false;
  line = gridList_->text(row, QStringLiteral("Line")).toInt(&ok);
  return !path.isEmpty() && ok && line >= 0;
}

bool frmSearchFiles::remoteFileThere(const QString& path) {
  if (host_.files().bRemoteFileExists(path)) return true;
  // The missing file is named in the message, and the caller stops.
  msgBox(kMissingOnServer + shownRemoteName(path));
  return false;
}

void frmSearchFiles::gridList_Click() {
  // In server mode a single click only selects the row; the buttons then act on it.
  if (chkSearchOpenTabsOnly_->isChecked()) moveCode();
}

// A double-click takes the author to the hit in an editor, in either mode:
// a remote hit's file is opened through the usual path first.
void frmSearchFiles::gridList_DblClick() {
  QString path;
  int line = 0;
  if (!currentHit(path, line)) return;
  if (!chkSearchOpenTabsOnly_->isChecked() && !remoteFileThere(path)) return;
  runStep(where("gridList_DblClick"), [&] { host_.showLine(path, line); });
}

void frmSearchFiles::moveCode() {
  runStep(where("moveCode"), [&] {
    QString path;
    int line = 0;
    if (!currentHit(path, line)) return;
    // A tab hit goes straight to its line in the open editor; a server hit is checked on the
    // server and then previewed.
    if (chkSearchOpenTabsOnly_->isChecked()) {
      host_.showLine(path, line);
      return;
    }
    if (!remoteFileThere(path)) return;
    preview(path, line);
  });
}

void frmSearchFiles::preview(const QString& serverPath, int line) {
  // A working copy that holds nothing unsent is fetched afresh when the
  // server's file changed, as an open does, so the preview shows what was
  // searched. One that an editor tab shows may hold unsent text in the
  // editor, and one with unsent text of its own is kept (the rule says so).
  const bool inTab = host_.openFilePaths().contains(serverPath);
  const QString local = inTab ? host_.files().strOpenRemoteFileLocally(serverPath, false, true)
                              : host_.files().openForEditing(serverPath);
  // An empty local path means nothing was opened, so nothing is shown.
  if (local.isEmpty()) return;
  sleepMs(500);
  CodeEditor* editor = nullptr;
  if (optShowInSeperateForm_->isChecked()) {
    // The host lays itself out again before the separate view is shown.
    host_.relayout();
    editor = &showTextView(shownRemoteName(serverPath));
  } else {
    editor = host_.mainFormPreview(serverPath);
  }
  if (!editor) return;
  QFile file(local);
  // Read as the editor reads the file, as the search read it.
  const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  const QString text = decodeText(bytes, detectEncoding(bytes));
  editor->setText(text, false);
  const PreviewPlacement place = previewPlacement(line, editor->lineCount());
  editor->setFirstVisibleLine(place.firstVisibleLine);
  // With no lines there is nothing to select and no message is shown.
  if (editor->lineCount() <= 0) return;
  // Only a line that holds the hit is selected: a kept working copy may
  // differ from the searched file.
  const QString selected = text.split(QLatin1Char('\n')).value(place.selectedLine);
  // Selects only when the placement did not move off the hit and that line holds the searched
  // text, compared case-insensitively; otherwise the message says that the preview differs from
  // what was searched.
  if (place.selectedLine == line && selected.contains(searchedText_, Qt::CaseInsensitive)) {
    editor->selectLine(place.selectedLine, true);
    return;
  }
  msgBox(kPreviewNotSearched.arg(shownRemoteName(serverPath), QString::number(line), searchedText_));
}

void frmSearchFiles::cmdLoadFile_Click() {
  QString path;
  int line = 0;
  if (!currentHit(path, line)) return;
  if (!remoteFileThere(path)) return;
  // The usual opening path asks about unsaved edits before anything is lost;
  // when the user keeps them, the window and its hits stay for another try.
  bool opened = false;
  // Reported under its own procedure name with the "(error):" mark.
  runStep(searchWindowProcedure(QStringLiteral("cmdLoadFile_Click"), QStringLiteral("(error):")),
          [&] { opened = host_.openRemoteFile(path); });
  // The window closes only when the file was opened; otherwise it stays with its hits.
  if (opened) close();
}

void frmSearchFiles::editCopy(bool bForceNotepad) {
  // Errors are reported under the handler of the button that was pressed; the flag goes on to
  // EditRemoteFile unchanged.
  runStep(where(bForceNotepad ? "cmdShowInNotepad_Click" : "cmdEditLocally_Click"), [&] {
    QString path;
    int line = 0;
    if (!currentHit(path, line) || !remoteFileThere(path)) return;
    host_.files().EditRemoteFile(path, bForceNotepad);
  });
}

void frmSearchFiles::cmdBrowse_Click() {
  frmSFTPFileExplore& picker = sftpFileExplore();
  // The shared picker is set to folders only and starts from the folder in the box.
  picker.bFoldersOnly = true;
  picker.strStartRemoteFolder = txtDirectoryPath_->currentText();
  interaction().showModal(&picker);
  // An empty answer leaves the box as it was.
  if (!picker.strRemoteFile.isEmpty()) txtDirectoryPath_->setCurrentText(picker.strRemoteFile);
}

namespace {
QStringList itemsOf(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}
// Refills a box from a list: the first entry becomes current, and an empty list also blanks the
// edit text.
void fillRecent(QComboBox* box, const QStringList& entries) {
  box->clear();
  box->addItems(entries);
  box->setCurrentIndex(entries.isEmpty() ? -1 : 0);
  if (entries.isEmpty()) box->setCurrentText(QString());
}
}  // namespace

void frmSearchFiles::recordRecent() {
  // recordRecentEntry builds the new list from the items and the text in use; after the refill
  // each box shows that list's first entry.
  fillRecent(txtSearchString_, recordRecentEntry(itemsOf(txtSearchString_), txtSearchString_->currentText()));
  fillRecent(txtDirectoryPath_, recordRecentEntry(itemsOf(txtDirectoryPath_), txtDirectoryPath_->currentText()));
}

void frmSearchFiles::SavePosition() {
  runStep(searchWindowProcedure(QStringLiteral("SavePosition"), QStringLiteral("(error):")),
          [&] {
            const QString key = searchFormKey();
            CreateRegKey(HKEY_LOCAL_MACHINE, key);
            const TwipsRect place = outerGeometryTwips(this);
            SetRegValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Left"), kDWordType, qRound(place.left));
            SetRegValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Top"), kDWordType, qRound(place.top));
            SetRegValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Width"), kDWordType, qRound(place.width));
            SetRegValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Height"), kDWordType, qRound(place.height));
            // Option buttons are stored as -1 or 0 and read back as "not 0", while check boxes are
            // stored as 1 or 0 and read back as "exactly 1", so the two sides must keep the same
            // encoding.
            SetRegValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("UseSeperateForm"), kDWordType,
                        optShowInSeperateForm_->isChecked() ? -1 : 0);
            SetRegValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("UseMainForm"), kDWordType,
                        optShowTextOnMainForm_->isChecked() ? -1 : 0);
            SetRegValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("SearchSubDirectories"), kDWordType,
                        chkIncludeSubdirectories_->isChecked() ? 1 : 0);
            SetRegValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("SearchTabsOnly"), kDWordType,
                        chkSearchOpenTabsOnly_->isChecked() ? 1 : 0);
            SetRegValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("SearchPath"), kStringType,
                        txtDirectoryPath_->currentText());
            SetRegValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("SearchExtensions"), kStringType,
                        cmbFileExtension_->currentText());
          });
  runStep(where("SaveSearchStringsToRegistry"), [&] { saveRecentList(recentTermsKey(), itemsOf(txtSearchString_)); });
  runStep(where("SaveSearchFolderToRegistry"), [&] { saveRecentList(recentFoldersKey(), itemsOf(txtDirectoryPath_)); });
}

void frmSearchFiles::LoadPosition() {
  runStep(searchWindowProcedure(QStringLiteral("LoadPosition"), QStringLiteral("(error):")),
          [&] {
            const QString key = searchFormKey();
            CreateRegKey(HKEY_LOCAL_MACHINE, key);
            // Each default is the control's current value, so a missing value keeps what the
            // constructor set.
            auto number = [&](const char* name, int current) {
              return GetRegValue(HKEY_LOCAL_MACHINE, key, QString::fromLatin1(name), kDWordType, current).toInt();
            };
            const TwipsRect place = outerGeometryTwips(this);
            const int left = number("Left", qRound(place.left));
            const int top = number("Top", qRound(place.top));
            const int width = number("Width", qRound(place.width));
            const int height = number("Height", qRound(place.height));
            restoreOuterGeometryTwips(this, {double(left), double(top), double(width), double(height)});
            optShowInSeperateForm_->setChecked(number("UseSeperateForm", optShowInSeperateForm_->isChecked() ? -1 : 0) != 0);
            optShowTextOnMainForm_->setChecked(number("UseMainForm", optShowTextOnMainForm_->isChecked() ? -1 : 0) != 0);
            // The bool default becomes 1 or 0, which matches the check-box encoding SavePosition
            // writes.
            chkIncludeSubdirectories_->setChecked(number("SearchSubDirectories", chkIncludeSubdirectories_->isChecked()) == 1);
            chkSearchOpenTabsOnly_->setChecked(number("SearchTabsOnly", chkSearchOpenTabsOnly_->isChecked()) == 1);
            txtDirectoryPath_->setCurrentText(GetRegValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("SearchPath"),
                                                          kStringType, txtDirectoryPath_->currentText()).toString());
            cmbFileExtension_->setCurrentText(GetRegValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("SearchExtensions"),
                                                          kStringType, cmbFileExtension_->currentText()).toString());
          });
  runStep(where("LoadSearchStringsFromRegistry"), [&] { fillRecent(txtSearchString_, loadRecentList(recentTermsKey())); });
  // Loaded after SearchPath, so fillRecent replaces the restored folder with the first recent
  // folder, or blanks it when there is none, and LoadUpTasks may then fill it.
  runStep(where("LoadSearchFolderFromRegistry"), [&] { fillRecent(txtDirectoryPath_, loadRecentList(recentFoldersKey())); });
}

void frmSearchFiles::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A minimized window keeps its layout, so restoring it brings back the last one.
  if (isMinimized()) return;
  const TwipsRect window = geometryTwips(this);
  // The layout is worked out from the window size in twips and from the caption and Browse growths
  // that fitCaptions recorded.
  const SearchWindowLayout layout = searchWindowLayout(window.width, window.height, captionGrowth_, browseGrowth_);
  // Only the fields given are changed; the rest of each rectangle stays as it was.
  auto place = [](QWidget* w, std::optional<double> left, std::optional<double> top, std::optional<double> width,
                  std::optional<double> height) {
    TwipsRect r = geometryTwips(w);
    if (left) r.left = *left;
    if (top) r.top = *top;
    if (width) r.width = *width;
    if (height) r.height = *height;
    setGeometryTwips(w, r);
  };
  place(cmdExit_, layout.exitLeft, layout.buttonTop, {}, {});
  for (QPushButton* b : {cmdSearch_, cmdStop_, cmdPreview_, cmdLoadFile_, cmdShowInNotepad_, cmdEditLocally_})
    place(b, {}, layout.buttonTop, {}, {});
  place(cmdBrowse_, layout.browseLeft, {}, {}, {});
  place(gridList_, {}, {}, layout.gridWidth, layout.gridHeight);
  place(txtSearchString_, {}, {}, layout.boxWidth, {});
  place(txtDirectoryPath_, {}, {}, layout.boxWidth, {});
  // A window manager keeps the window at its minimum size; without one the
  // window can be made smaller from outside, and is raised back here.
  const QSize smallest = minimumSize();
  if (width() < smallest.width() || height() < smallest.height()) resize(size().expandedTo(smallest));
}

void frmSearchFiles::closeEvent(QCloseEvent* event) {
  if (searching_) {
    // The search's frame still runs in this window: it is stopped, and the
    // window closes once that frame has let go of it.
    event->ignore();
    closeWhenSearchEnds_ = true;
    hide();
    stopRemoteSearch();
    host_.relayout();
    host_.refreshStatusBar();
    return;
  }
  // A close asked for meanwhile or a visible window saves its place and lets the host relayout; a
  // window already hidden skips this. The flag is reset so the close is not taken for a pending
  // one again.
  if (isVisible() || closeWhenSearchEnds_) {
    closeWhenSearchEnds_ = false;
    SavePosition();
    hide();
    host_.relayout();
    host_.refreshStatusBar();
  }
  QWidget::closeEvent(event);
}

void frmSearchFiles::showEvent(QShowEvent* event) {
  // Shown again before a stopped search let go of it: it stays open.
  closeWhenSearchEnds_ = false;
  QWidget::showEvent(event);
}

}  // namespace vxa
