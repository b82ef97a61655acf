#pragma once
// The progress window of long operations: a small topmost tool window whose
// caption names the operation and whose status box collects progress lines,
// keeping the newest in view.
#include "platform/forms.h"

#include <QWidget>

class QTextEdit;

namespace vxa {

class frmSplash : public QWidget {
  Q_OBJECT
public:
  frmSplash();

  QTextEdit* txtStatus() const { return txtStatus_; }
  // Appends a line (ended by a line break) and scrolls it into view.
  void appendStatus(const QString& line);
  void clearStatus();
  QString statusText() const;

  // Placement in twips, as functions of the main window's geometry.
  static TwipsRect placementOnCreate(bool mainVisible, const TwipsRect& main, const TwipsRect& own);
  static TwipsRect placementOnActivate(bool mainVisible, const TwipsRect& main, const TwipsRect& own);

protected:
  void showEvent(QShowEvent* event) override;

private:
  void place(bool onCreate);
  QTextEdit* txtStatus_;
  // The box's text with its CR LF line ends, as callers wrote it (the
  // editor widget keeps only bare line feeds).
  QString text_;
};

// The shared instance, created on first use; unloading discards it, so the
// next use starts with the initial caption and an empty status box.
frmSplash& splash();
void unloadSplash();
bool splashLoaded();

}  // namespace vxa
