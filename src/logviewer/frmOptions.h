#pragma once
// The colour options: the pane's background, text and highlight colours.
// Every choice takes effect as it is made; the window has no OK or Cancel.
#include <QDialog>

class QFrame;
class QPushButton;

namespace vxa::tailwick {

class frmSSHDebug;

class frmOptions : public QDialog {
  Q_OBJECT
public:
  explicit frmOptions(frmSSHDebug& mainWindow);

  QFrame* colorBackground() const { return colorBackground_; }
  QFrame* colorText() const { return colorText_; }

  void cmdSetBackgroundColor_Click();
  void cmdSetForegroundColor_Click();
  void cmdSetHighlightedTextColor_Click();
  void cmdClose_Click();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void Form_Load();
  // Asks for a colour; true with the choice in *colorRef, false when the
  // user cancelled (nothing changes then).
  bool chooseColour(int* colorRef);

  frmSSHDebug& main_;
  QFrame *colorBackground_, *colorText_, *colorHighlightedText_;
  QPushButton *cmdSetBackgroundColor_, *cmdSetForegroundColor_, *cmdSetHighlightedTextColor_, *cmdClose_;
};

}  // namespace vxa::tailwick
