#pragma once
// The SFTP debug log: every step of the SFTP service, its mirror and its
// transfers, kept in debug mode only. The window is shown only in debug mode;
// closing it only hides it.
#include "remote/SftpLog.h"

#include <QString>
#include <QWidget>
#include <concepts>

class QPlainTextEdit;

namespace vxa {

class frmSFTPDebug : public QWidget, public SftpLog {
  Q_OBJECT
public:
  frmSFTPDebug();
  ~frmSFTPDebug() override;

  // Appends the value and a line end, in debug mode only. Never shortened.
  void myLog(const QString& strString) override;
  template <typename Number>
    requires std::integral<Number> || std::floating_point<Number>
  void myLog(Number value) { myLog(QString::number(value)); }
  void clearLog() override;
  QString logText() const;

  QPlainTextEdit* txtOutput() const { return txtOutput_; }

protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  QPlainTextEdit* txtOutput_;
};

// The one instance, created on first use and kept for the whole run.
frmSFTPDebug& sftpDebug();
bool sftpDebugLoaded();
void unloadSftpDebug();

}  // namespace vxa
