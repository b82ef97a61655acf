/*
 * Builds the directory chooser: a wrapped label, an editable combo box and an OK button. fill
 * loads the choices and clears the result before each showing, and OK copies the combo's text into
 * strDirectory and closes with accept. Any other way of closing leaves strDirectory empty, which
 * the caller reads as no choice made.
 */
#include "prompts/frmChoosePhraseDirectory.h"

#include "platform/errorstep.h"
#include "shell/Command.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vxa {
namespace {

// Errors from the chooser's procedures name this window.
ProcedureName where(const char* procedure) {
  return {QString::fromLatin1(procedure), QStringLiteral("Form"), QStringLiteral("frmChoosePhraseDirectory")};
}

}  // namespace

frmChoosePhraseDirectory::frmChoosePhraseDirectory(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmChoosePhraseDirectory"));
  setWindowTitle(kChooseDirectoryCaption);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* label = new QLabel(kChooseDirectoryLabel, this);
  label->setObjectName(QStringLiteral("lblDirectory"));
  label->setWordWrap(true);
  cmbDirectoryList_ = new QComboBox(this);
  cmbDirectoryList_->setObjectName(QStringLiteral("cmbDirectoryList"));
  cmbDirectoryList_->setAccessibleName(QStringLiteral("Prompt directory"));
  cmbDirectoryList_->setEditable(true);
  label->setBuddy(cmbDirectoryList_);
  cmdOk_ = new QPushButton(QStringLiteral("&OK"), this);
  cmdOk_->setObjectName(QStringLiteral("cmdOk"));
  cmdOk_->setAccessibleName(QStringLiteral("OK"));
  cmdOk_->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(cmbDirectoryList_);
  layout->addWidget(cmdOk_, 0, Qt::AlignRight);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // The OK button's errors carry the procedure name cmdOk_Click.
  connectCommand(*cmdOk_, where("cmdOk_Click"), [this] { cmdOk_Click(); }, nullptr, this);
}

void frmChoosePhraseDirectory::fill(const QStringList& directories) {
  strDirectory.clear();
  cmbDirectoryList_->clear();
  cmbDirectoryList_->addItems(directories);
  // An empty list selects nothing, so the editable text starts empty.
  cmbDirectoryList_->setCurrentIndex(directories.isEmpty() ? -1 : 0);
}

void frmChoosePhraseDirectory::cmdOk_Click() {
  // currentText is taken rather than the selected item, so a typed name that is not in the list
  // comes back exactly as typed.
  strDirectory = cmbDirectoryList_->currentText();
  hide();
  accept();
}

}  // namespace vxa
