/*
 * Builds a fresh modal dialog on each ask, holding one date-and-time editor with OK and Cancel,
 * and returns the chosen moment. last_ carries the previous OK choice from one call to the next,
 * so the editor starts from it, or from the current moment when there is none.
 */
#include "phrasetester/frmGetDateTime.h"

#include "platform/errorstep.h"
#include "platform/interaction.h"
#include "shell/Command.h"

#include <QDateTimeEdit>
#include <QDialog>
#include <QPushButton>

namespace vxa::phrasetester {

QDateTime frmGetDateTime::ask(const QString& caption) {
  QDialog dialog(owner_);
  dialog.setObjectName(QStringLiteral("frmGetDateTime"));
  dialog.setWindowTitle(caption);
  auto* dtDate = new QDateTimeEdit(last_.value_or(QDateTime::currentDateTime()), &dialog);
  dtDate->setObjectName(QStringLiteral("dtDate"));
  dtDate->setAccessibleName(QStringLiteral("Date and time"));
  auto* cmdOk = new QPushButton(QStringLiteral("&Ok"), &dialog);
  cmdOk->setObjectName(QStringLiteral("cmdOk"));
  cmdOk->setAccessibleName(QStringLiteral("OK"));
  cmdOk->setDefault(true);
  auto* cmdCancel = new QPushButton(QStringLiteral("&Cancel"), &dialog);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setAccessibleName(QStringLiteral("Cancel"));
  dtDate->setGeometry(5, 5, 180, 24);
  cmdOk->setGeometry(190, 5, 80, 24);
  cmdCancel->setGeometry(275, 5, 80, 24);
  bool ok = false;
  const auto where = [](const char* procedure) {
    return ProcedureName{QString::fromLatin1(procedure), QStringLiteral("Form"), QStringLiteral("frmGetDateTime")};
  };
  // ok is set only by OK, so any other way of closing leaves it false. The lambdas capture ok and
  // dialog by reference, and both live until ask returns.
  connectCommand(*cmdOk, where("cmdOk_Click"), [&] {
    ok = true;
    dialog.accept();
  }, nullptr, &dialog);
  // Escape and the close button reject the dialog as Cancel does.
  connectCommand(*cmdCancel, where("cmdCancel_Click"), [&dialog] { dialog.reject(); }, nullptr, &dialog);
  interaction().showModal(&dialog);
  // Cancel clears last_, so the next ask starts from the current moment, and the caller gets an
  // invalid QDateTime.
  if (!ok) {
    last_.reset();
    return {};
  }
  last_ = dtDate->dateTime();
  return *last_;
}

}  // namespace vxa::phrasetester
