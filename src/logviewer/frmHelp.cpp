#include "logviewer/frmHelp.h"

#include "logviewer/LogFollowing.h"
#include "logviewer/TailwickLayout.h"
#include "platform/errorstep.h"
#include "platform/forms.h"

#include <QTextBrowser>
#include <QUrl>

namespace vxa::tailwick {
namespace {

ProcedureName where(const char* procedure) {
  return {QString::fromLatin1(procedure), QStringLiteral("Form"), QStringLiteral("frmHelp")};
}

}  // namespace

frmHelp::frmHelp(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("frmHelp"));
  setWindowTitle(kProgramTitle);
  browserHelp_ = new QTextBrowser(this);
  browserHelp_->setObjectName(QStringLiteral("browserHelp"));
  browserHelp_->setAccessibleName(QStringLiteral("Help"));
  browserHelp_->setOpenExternalLinks(true);
  resize(twipsToPixels(9315), twipsToPixels(7545));
  Form_Load();
}

void frmHelp::Form_Load() {
  // Whatever the browser shows for the address, a missing page too, is what
  // the user sees.
  runStep(where("Form_Load"),
          [&] { browserHelp_->setSource(QUrl::fromLocalFile(appPath(QStringLiteral("Tailwick.htm")))); });
}

void frmHelp::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Form_Resize();
}

void frmHelp::Form_Resize() {
  runStep(where("Form_Resize"), [&] { applyLayout(this, browserHelp_, helpWindowLayout); });
}

}  // namespace vxa::tailwick
