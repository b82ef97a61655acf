/*
 * Builds the debug log window and appends lines to its read-only text box, whose size follows the
 * window. One instance, reached through a static LazyWindow, serves all callers; the debug-mode
 * flag gates both showing and logging.
 */
#include "remote/frmSFTPDebug.h"

#include "platform/forms.h"
#include "platform/lazywindow.h"
#include "shell/ProgramVariables.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QResizeEvent>

namespace vxa {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

LazyWindow<frmSFTPDebug>& instance() {
  static LazyWindow<frmSFTPDebug> form;
  return form;
}

}  // namespace

frmSFTPDebug::frmSFTPDebug() {
  setObjectName(QStringLiteral("frmSFTPDebug"));
  setWindowTitle(QStringLiteral("VXA Studio Quindle - SFTP Debug"));
  txtOutput_ = new QPlainTextEdit(this);
  txtOutput_->setObjectName(QStringLiteral("txtOutput"));
  txtOutput_->setReadOnly(true);
  setGeometryTwips(txtOutput_, {0, 0, 7965, 1695});
  setMinimumSize(twipsToPixels(3110), twipsToPixels(3110));
  resize(twipsToPixels(11775), twipsToPixels(3750));

  // Load: an empty log, shown only in debug mode.
  txtOutput_->clear();
  // Visibility is set only here, so this code never shows a built window when debug mode turns on
  // later.
  setVisible(programVariables().bDebugMode);
}

frmSFTPDebug::~frmSFTPDebug() = default;

void frmSFTPDebug::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (isMinimized()) return;
  const TwipsRect window = geometryTwips(this);
  // An 11775 by 3750 twip window gives a 11690 by 3350 box.
  setGeometryTwips(txtOutput_, {0, 0, window.width - 85, window.height - 400});
}

void frmSFTPDebug::closeEvent(QCloseEvent* event) {
  // Ignored, so the instance and its text survive for later lines.
  event->ignore();
  hide();
}

void frmSFTPDebug::myLog(const QString& strString) {
  if (!programVariables().bDebugMode) return;
  QString text = strString + kCrLf;
  // Turns every CRLF, including the added one, into "\n": "a\r\nb" becomes "a\nb\n".
  text.replace(kCrLf, QStringLiteral("\n"));
  QTextCursor end = txtOutput_->textCursor();
  end.movePosition(QTextCursor::End);
  end.insertText(text);
  txtOutput_->setTextCursor(end);
  txtOutput_->ensureCursorVisible();
}

void frmSFTPDebug::clearLog() { txtOutput_->clear(); }

QString frmSFTPDebug::logText() const { return txtOutput_->toPlainText(); }

frmSFTPDebug& sftpDebug() {
  return instance().get();
}

bool sftpDebugLoaded() { return instance().loaded(); }

void unloadSftpDebug() {
  instance().unload();
}

}  // namespace vxa
