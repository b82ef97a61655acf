/*
 * Builds a modeless find-and-replace window over one editor, whose fields mirror the shared search
 * state in editorGlobals(). showFor loads that state into the fields each time the window is
 * shown. Each action first copies the fields back with takeOptions and only then calls the editor,
 * so the editor searches with the state the user just set. The editor is held through a QPointer,
 * so once the editor is gone every action reports nothing found or nothing replaced.
 */
#include "platform/codeeditorfinddialog.h"

#include "platform/captionfit.h"
#include "platform/codeeditor.h"
#include "platform/codeeditorglobals.h"
#include "platform/interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vxa {

CodeEditorFindDialog::CodeEditorFindDialog(CodeEditor* editor)
    : QDialog(editor ? editor->window() : nullptr), editor_(editor) {
  setObjectName(QStringLiteral("frmEditorFind"));
  setModal(false);

  cmbFind_ = new QComboBox(this);
  cmbFind_->setObjectName(QStringLiteral("cmbFind"));
  cmbFind_->setEditable(true);
  // The combo boxes never add typed text themselves: the lists are rebuilt from the shared history
  // in showFor, after takeOptions has remembered the text.
  cmbFind_->setInsertPolicy(QComboBox::NoInsert);
  cmbReplace_ = new QComboBox(this);
  cmbReplace_->setObjectName(QStringLiteral("cmbReplace"));
  cmbReplace_->setEditable(true);
  cmbReplace_->setInsertPolicy(QComboBox::NoInsert);
  auto* lblFind = new QLabel(QStringLiteral("Fi&nd what:"), this);
  lblFind->setBuddy(cmbFind_);
  lblReplace_ = new QLabel(QStringLiteral("Re&place with:"), this);
  lblReplace_->setBuddy(cmbReplace_);
  chkMatchCase_ = new QCheckBox(QStringLiteral("Match &case"), this);
  chkMatchCase_->setObjectName(QStringLiteral("chkMatchCase"));
  chkWholeWord_ = new QCheckBox(QStringLiteral("Match &whole word only"), this);
  chkWholeWord_->setObjectName(QStringLiteral("chkWholeWord"));

  cmdFindNext_ = new QPushButton(QStringLiteral("&Find Next"), this);
  cmdFindNext_->setObjectName(QStringLiteral("cmdFindNext"));
  // As the default button, Find Next runs when the user presses Enter in a field.
  cmdFindNext_->setDefault(true);
  cmdReplace_ = new QPushButton(QStringLiteral("&Replace"), this);
  cmdReplace_->setObjectName(QStringLiteral("cmdReplace"));
  cmdReplaceAll_ = new QPushButton(QStringLiteral("Replace &All"), this);
  cmdReplaceAll_->setObjectName(QStringLiteral("cmdReplaceAll"));
  auto* cmdClose = new QPushButton(QStringLiteral("Close"), this);
  cmdClose->setObjectName(QStringLiteral("cmdClose"));

  auto* fields = new QGridLayout;
  fields->addWidget(lblFind, 0, 0);
  fields->addWidget(cmbFind_, 0, 1);
  fields->addWidget(lblReplace_, 1, 0);
  fields->addWidget(cmbReplace_, 1, 1);
  fields->addWidget(chkMatchCase_, 2, 1);
  fields->addWidget(chkWholeWord_, 3, 1);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {cmdFindNext_, cmdReplace_, cmdReplaceAll_, cmdClose}) buttons->addWidget(button);
  buttons->addStretch();
  // The stretch factor of 1 gives any extra width to the fields, leaving the button column at its
  // natural width.
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(fields, 1);
  layout->addLayout(buttons);

  connect(cmdFindNext_, &QPushButton::clicked, this, [this] {
    // A false result covers both a search that found nothing and an editor that no longer exists.
    if (!findNext()) notFound();
  });
  connect(cmdReplace_, &QPushButton::clicked, this, [this] {
    if (!replace()) notFound();
  });
  connect(cmdReplaceAll_, &QPushButton::clicked, this, [this] {
    const int count = replaceAll();
    // A count of 0 gets the same wording as a failed single search; any other count is reported,
    // e.g. "3 occurrence(s) replaced.".
    msgBox(count == 0 ? QStringLiteral("Cannot find \"%1\"").arg(cmbFind_->currentText())
                      : QStringLiteral("%1 occurrence(s) replaced.").arg(count));
  });
  // The window is only hidden, so the same object and its widgets are reused by the next showFor.
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::hide);
  fitCaptions(this);
}

void CodeEditorFindDialog::showFor(const QString& text, bool replace) {
  // Kept so that takeOptions remembers the replace text only while the replace fields are visible.
  replaceMode_ = replace;
  const EditorSearch& search = editorGlobals().search;
  setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
  // The histories are reloaded on every show, so texts remembered from any editor appear in the
  // drop-downs.
  cmbFind_->clear();
  cmbFind_->addItems(search.findHistory);
  // An empty text falls back to the last shared search text.
  cmbFind_->setCurrentText(text.isEmpty() ? search.findText : text);
  cmbReplace_->clear();
  cmbReplace_->addItems(search.replaceHistory);
  cmbReplace_->setCurrentText(search.replaceText);
  chkMatchCase_->setChecked(search.matchCase);
  chkWholeWord_->setChecked(search.wholeWord);
  for (QWidget* w : {static_cast<QWidget*>(lblReplace_), static_cast<QWidget*>(cmbReplace_),
                     static_cast<QWidget*>(cmdReplace_), static_cast<QWidget*>(cmdReplaceAll_)})
    w->setVisible(replace);
  // A vanished editor counts as writable here; its actions then return false or 0 anyway.
  const bool readOnly = editor_ && editor_->isReadOnly();
  cmdReplace_->setEnabled(!readOnly);
  cmdReplaceAll_->setEnabled(!readOnly);
  show();
  raise();
  activateWindow();
  cmbFind_->setFocus();
  // With the whole text selected, typing replaces it instead of appending.
  cmbFind_->lineEdit()->selectAll();
}

// Writes the fields into the shared search state. An empty find text is stored but left out of the
// history, since remember skips empty text.
void CodeEditorFindDialog::takeOptions() {
  EditorSearch& search = editorGlobals().search;
  search.findText = cmbFind_->currentText();
  search.replaceText = cmbReplace_->currentText();
  search.matchCase = chkMatchCase_->isChecked();
  search.wholeWord = chkWholeWord_->isChecked();
  EditorGlobals::remember(search.findHistory, search.findText);
  if (replaceMode_) EditorGlobals::remember(search.replaceHistory, search.replaceText);
}

bool CodeEditorFindDialog::findNext() {
  takeOptions();
  return editor_ && editor_->findNext();
}

bool CodeEditorFindDialog::replace() {
  takeOptions();
  return editor_ && editor_->replaceCurrent();
}

int CodeEditorFindDialog::replaceAll() {
  takeOptions();
  return editor_ ? editor_->replaceAll() : 0;
}

// Quotes the text as it stands in the field.
void CodeEditorFindDialog::notFound() {
  msgBox(QStringLiteral("Cannot find \"%1\"").arg(cmbFind_->currentText()));
}

}  // namespace vxa
