/*
 * A fixed-size dialog that adds a to-do item or edits the current one in the recordset it is
 * given. bAddNew chooses the mode. strFileName, lLine and strStateName decide which scope options
 * Form_Load offers and which one it checks, so Form_Load must run before the dialog is shown. Save
 * checks the title and whether the store accepts writes, then calls saveRecord, which sets the
 * fields and updates the record. A damaged store gets one retry for new items. After a save, the
 * item's Index is left in strCurrentToDoIndex.
 */
#include "worklists/frmToDoAdd.h"

#include "platform/characterlimit.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "platform/recordset.h"
#include "platform/remotenames.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"
#include "shell/StoredServerPath.h"
#include "worklists/NamedControl.h"
#include "worklists/ToDoItems.h"
#include "worklists/ToDoStore.h"
#include "shell/Command.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vxa {

namespace {

const ProcedureName kLoad{QStringLiteral("Form_Load"), QStringLiteral("Form"), QStringLiteral("frmToDoAdd")};
const ProcedureName kSave{QStringLiteral("cmdSave_Click"), QStringLiteral("Form"), QStringLiteral("frmToDoAdd")};

ProcedureName where(const char* procedure) {
  return {QString::fromLatin1(procedure), QStringLiteral("Form"), QStringLiteral("frmToDoAdd")};
}

}  // namespace

// A function-local static, created on first use and shared by every caller for the whole run.
QString& strCurrentToDoIndex() {
  static QString index;
  return index;
}

// rs_ is a reference to the caller's recordset, so the recordset must outlive the dialog.
frmToDoAdd::frmToDoAdd(Recordset& rsToDo, QWidget* parent) : QDialog(parent), rs_(rsToDo) {
  setObjectName(QStringLiteral("frmToDoAdd"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(twipsToPixels(6510), twipsToPixels(4815));
  auto* layout = new QVBoxLayout(this);
  auto* label1 = namedControl(new QLabel(QStringLiteral("Title"), this), "Label1", QStringLiteral("Title"));
  txtTitle_ = namedControl(new QLineEdit(this), "txtTitle", QStringLiteral("Title"));
  limitCharacters(*txtTitle_, kTitleCharacters);
  label1->setBuddy(txtTitle_);
  auto* label2 = namedControl(new QLabel(QStringLiteral("Description"), this), "Label2", QStringLiteral("Description"));
  txtDescription_ = namedControl(new QPlainTextEdit(this), "txtDescription", QStringLiteral("Description"));
  txtDescription_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  label2->setBuddy(txtDescription_);
  chkUpdateScope_ = namedControl(new QCheckBox(QStringLiteral("Leave scope settings alone"), this), "chkUpdateScope",
                                 QStringLiteral("Leave scope settings alone"));
  // This checked state is only the starting value; Form_Load sets it again for each mode.
  chkUpdateScope_->setChecked(true);
  auto* frame =
      namedControl(new QGroupBox(QStringLiteral("To-Do Scope"), this), "Frame1", QStringLiteral("To-Do Scope"));
  auto* frameLayout = new QVBoxLayout(frame);
  auto option = [&](const char* name, const QString& caption) {
    auto* o = namedControl(new QRadioButton(caption, frame), name, caption);
    frameLayout->addWidget(o);
    return o;
  };
  optGlobal_ =
      option("optAddToDoScopeGlobal", QStringLiteral("Global (not linked to a specific file or conversation)"));
  optConversation_ = option("optAddToDoScopeConversation", QStringLiteral("Linked to current conversation"));
  optFile_ = option("optAddtoDoScopeFile", QStringLiteral("Linked to file:"));
  optState_ = option("optAddtoDoScopeState", QStringLiteral("Linked to state:"));
  cmdCancel_ = namedControl(new QPushButton(QStringLiteral("&Cancel"), this), "cmdCancel", QStringLiteral("Cancel"));
  cmdSave_ = namedControl(new QPushButton(QStringLiteral("&Save"), this), "cmdSave", QStringLiteral("Save"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdCancel_);
  buttons->addWidget(cmdSave_);
  for (QWidget* w : std::initializer_list<QWidget*>{label1, txtTitle_, label2, txtDescription_, chkUpdateScope_, frame})
    layout->addWidget(w);
  layout->addLayout(buttons);

  connectCommand(*chkUpdateScope_, where("chkUpdateScope_Click"), [this] { chkUpdateScope_Click(); }, nullptr, this);
  connectCommand(*cmdSave_, kSave, [this] { cmdSave_Click(); }, nullptr, this);
  // Cancel rejects the dialog and leaves the recordset untouched.
  connectCommand(*cmdCancel_, where("cmdCancel_Click"), [this] { reject(); }, nullptr, this);
}

void frmToDoAdd::enableScopeOptions(bool enable) {
  optGlobal_->setEnabled(enable);
  optConversation_->setEnabled(enable);
  optFile_->setEnabled(enable);
  // The state option is only offered when there is a state name to link to.
  optState_->setEnabled(enable && !strStateName.isEmpty());
}

void frmToDoAdd::Form_Load() {
  runStep(kLoad, [&] {
    // A new item starts with empty fields and scope choices open. The "leave alone" box is hidden
    // because a new item has no earlier scope to keep.
    if (bAddNew) {
      setWindowTitle(QStringLiteral("VXA Studio Quindle - Add To-Do"));
      chkUpdateScope_->setChecked(false);
      chkUpdateScope_->hide();
      enableScopeOptions(true);
      txtTitle_->clear();
      txtDescription_->clear();
    } else {
      setWindowTitle(QStringLiteral("VXA Studio Quindle- Edit To-Do"));
      chkUpdateScope_->setChecked(true);
      chkUpdateScope_->show();
      enableScopeOptions(false);
      // An edit reads the recordset's current record. Its scope options start disabled until the
      // user unchecks "leave alone".
      const ToDoItem item = readToDoItem(rs_);
      txtTitle_->setText(item.title);
      txtDescription_->setPlainText(item.description);
    }
  });
  runStep(kLoad, [&] {
    // Without a file, the file option is hidden and the conversation link is the default.
    if (strFileName.isEmpty()) {
      optFile_->hide();
      optConversation_->setChecked(true);
      return;
    }
    // Only the file's name, not its full path, appears in the option captions.
    const QString name = fileNameOfPath(strFileName);
    optFile_->setText(QStringLiteral("Linked to file: ") + shownRemoteName(name) + QStringLiteral(", line: ") +
                      QString::number(lLine));
    // When a state is known, the state link is checked. Otherwise the file link is checked and the
    // state option is disabled.
    if (!strStateName.isEmpty()) {
      optState_->setText(QStringLiteral("Linked to state: ") + shownRemoteName(name) + QStringLiteral(", state: ") +
                         strStateName.trimmed());
      optState_->show();
      optState_->setChecked(true);
    } else {
      optFile_->show();
      optFile_->setChecked(true);
      optState_->setEnabled(false);
    }
  });
}

// Checking "leave scope settings alone" disables the scope options, and unchecking it enables
// them.
void frmToDoAdd::chkUpdateScope_Click() { enableScopeOptions(!chkUpdateScope_->isChecked()); }

void frmToDoAdd::cmdSave_Click() {
  // The title is measured with characterCount, not QString length, before it is compared with
  // kTitleLeastCharacters.
  if (characterCount(txtTitle_->text()) < kTitleLeastCharacters) {
    msgBox(QStringLiteral("You must provide a title to add a to-do item"));
    return;
  }
  // A write the list refuses is said, naming the file and why, and the
  // window stays open with what was typed. A file found damaged is set
  // aside and made afresh, and a new item goes into the fresh one.
  const QString notSaved = QStringLiteral("The to-do item \"%1\" could not be saved: ").arg(txtTitle_->text());
  const QString kept = QStringLiteral(". What you typed stays in this window.");
  // A refusal found before writing is reported the same way as a failed write, and the dialog
  // stays open.
  if (const QString refusal = localStoreWriteRefusal(LocalStoreId::ToDo); !refusal.isEmpty()) {
    msgBox(notSaved + refusal + kept);
    return;
  }
  QString cause;
  try {
    saveRecord();
    accept();
    return;
  } catch (const DatabaseDamagedError& error) {
    cause = error.description();
    if (bAddNew && prepareToDoDatabase()) {
      runStep(kSave, [&] {
        reopenToDoRecordset(rs_, programVariables().strToDoConnect);
        saveRecord();
        accept();
      });
      return;
    }
  } catch (const RuntimeError& error) {
    cause = toDoFailureCause(error);
  }
  msgBox(notSaved + cause + kept);
}

// The scope fields are written only when "leave alone" is unchecked. Title and description are
// always written, and Done and Entered only for a new item.
void frmToDoAdd::saveRecord() {
  const QString conversation = programVariables().strCurrentScriptPath;
  if (bAddNew) rs_.addNew();
  rs_.setField(QStringLiteral("Title"), txtTitle_->text());
  rs_.setField(QStringLiteral("Description"), txtDescription_->toPlainText());
  if (!chkUpdateScope_->isChecked()) {
    // A path whose bytes are no text is kept as its bytes.
    rs_.setField(QStringLiteral("VXAFilePath"), storedServerPath(conversation).data);
    QVariant filePath = strFileName;
    int line = lLine;
    bool global = false;
    QVariant state;  // absent for every link but a state
    if (optGlobal_->isChecked()) {
      global = true;
      filePath = kGlobalFilePath;
      line = 0;
    } else if (optConversation_->isChecked()) {
      filePath = conversation;
      line = 0;
    } else if (optState_->isChecked()) {
      filePath = conversation;
      line = 0;
      state = strStateName;
    } else if (strFileName.isEmpty()) {
      filePath = QString();
      line = 0;
    }
    rs_.setField(QStringLiteral("GlobalItem"), global);
    // Only a non-empty, non-global path is converted to its stored server form, so kGlobalFilePath
    // and the empty path are stored as they are.
    if (filePath.typeId() == QMetaType::QString && !filePath.toString().isEmpty() && !optGlobal_->isChecked())
      filePath = storedServerPath(filePath.toString()).data;
    rs_.setField(QStringLiteral("FilePath"), filePath);
    rs_.setField(QStringLiteral("LineNumber"), line);
    rs_.setField(QStringLiteral("StateName"), state);
  }
  if (bAddNew) {
    rs_.setField(QStringLiteral("Done"), false);
    rs_.setField(QStringLiteral("Entered"), QDateTime::currentDateTime());
  }
  rs_.update();
  // The Index is read after update, so it is the saved record's value. The list can then find the
  // item this dialog wrote.
  strCurrentToDoIndex() = QString::number(rs_.field(QStringLiteral("Index")).toLongLong());
}

}  // namespace vxa
