/*
 * Implements the response-file chooser. LoadListOfResponseFiles fills the editable combo box from
 * the phrase's folder, which is found from the three public string fields, so these must be set
 * before it is called. Select checks the typed or chosen name and builds strResponseFilePath from
 * the folder, while Cancel empties it. chooseResponseFile sets the fields, skips the dialog when
 * the list is empty, and after the modal dialog closes returns whatever path the buttons left.
 */
#include "phrasetester/frmLoadResponseFile.h"

#include "phrasetester/ResponseFiles.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "shell/Command.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace vxa::phrasetester {

namespace {
ProcedureName where(const char* procedure) {
  return {QString::fromLatin1(procedure), QStringLiteral("Form"), QStringLiteral("frmLoadResponseFile")};
}
}  // namespace

frmLoadResponseFile::frmLoadResponseFile(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmLoadResponseFile"));
  setWindowTitle(QStringLiteral("Load Phrase Response File"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(twipsToPixels(3135), twipsToPixels(1365));
  auto* label = new QLabel(QStringLiteral("Choose response file:"), this);
  label->setObjectName(QStringLiteral("Label1"));
  cmbScripts_ = new QComboBox(this);
  cmbScripts_->setObjectName(QStringLiteral("cmbScripts"));
  cmbScripts_->setEditable(true);
  cmbScripts_->setAccessibleName(QStringLiteral("Choose response file:"));
  label->setBuddy(cmbScripts_);
  cmdSelect_ = new QPushButton(QStringLiteral("&Select"), this);
  cmdSelect_->setObjectName(QStringLiteral("cmdSelect"));
  cmdSelect_->setAccessibleName(QStringLiteral("Select"));
  cmdSelect_->setDefault(true);
  cmdCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel_->setAccessibleName(QStringLiteral("Cancel"));
  setGeometryTwips(label, {60, 60, 2955, 255});
  setGeometryTwips(cmbScripts_, {60, 330, 2955, 315});
  setGeometryTwips(cmdSelect_, {600, 780, 1095, 375});
  setGeometryTwips(cmdCancel_, {1800, 780, 1095, 375});
  connectCommand(*cmdSelect_, where("cmdSelect_Click"), [this] { cmdSelect_Click(); }, nullptr, this);
  connectCommand(*cmdCancel_, where("cmdCancel_Click"), [this] { cmdCancel_Click(); }, nullptr, this);
}

bool frmLoadResponseFile::LoadListOfResponseFiles() {
  runStep(where("LoadListOfResponseFiles"), [&] {
    cmbScripts_->clear();
    const auto folder = responsePhraseFolder(strResponseScriptRoot, strConversationName, strPhraseName);
    // When no folder exists for this root, conversation and phrase, the list stays empty and the
    // count check below returns false.
    if (folder) cmbScripts_->addItems(responseFileNames(*folder));
  });
  if (cmbScripts_->count() == 0) return false;
  int chosen = 0;
  // The default name is matched without regard to case, and the first match is taken. With no
  // match, index 0, the first file listed, stays selected.
  for (int i = 0; i < cmbScripts_->count(); ++i) {
    if (cmbScripts_->itemText(i).compare(kDefaultResponseName, Qt::CaseInsensitive) == 0) {
      chosen = i;
      break;
    }
  }
  cmbScripts_->setCurrentIndex(chosen);
  return true;
}

void frmLoadResponseFile::cmdSelect_Click() {
  // The box takes typing: what is typed names a file of the phrase's
  // folder, never a path. The chooser stays open for another name.
  if (!isPlainResponseName(cmbScripts_->currentText())) {
    msgBox(unsafeResponseFileNameText(cmbScripts_->currentText()));
    return;
  }
  const auto folder = responsePhraseFolder(strResponseScriptRoot, strConversationName, strPhraseName);
  // The folder is looked up again at click time. If it is gone, the path is empty, as if nothing
  // had been chosen, although the dialog still closes as accepted.
  strResponseFilePath = folder ? *folder + u'/' + cmbScripts_->currentText() : QString();
  accept();
}

void frmLoadResponseFile::cmdCancel_Click() {
  // Cancel always leaves an empty path, whatever a previous Select may have stored.
  strResponseFilePath.clear();
  reject();
}

QString chooseResponseFile(const QPoint& topLeft, const QString& root, const QString& conversation,
                           const QString& phrase) {
  frmLoadResponseFile chooser;
  chooser.strResponseScriptRoot = root;
  chooser.strConversationName = conversation;
  chooser.strPhraseName = phrase;
  // With nothing to list, the dialog is never shown. The user is told, and the caller gets "".
  if (!chooser.LoadListOfResponseFiles()) {
    msgBox(kNoResponseFilesText);
    return {};
  }
  // The chooser has no parent, so it is a top-level window and move places it at these screen
  // coordinates.
  chooser.move(topLeft);
  interaction().showModal(&chooser);
  return chooser.strResponseFilePath;
}

}  // namespace vxa::phrasetester
