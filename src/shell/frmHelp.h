#pragma once
// The help window: the program's own help pages, shown in a browser pane
// whose links lead to the other pages. Opened modelessly; the user closes it.
#include "platform/forms.h"

#include <QWidget>

class QTextBrowser;

namespace vxa {

// The help page the window opens, below the program folder.
inline const QString kHelpStartPage = QStringLiteral("Help/VXAStudio.htm");

class frmHelp : public QWidget {
  Q_OBJECT
public:
  explicit frmHelp(const QString& caption);
  QTextBrowser* browserHelp() const { return browserHelp_; }

  // The window's size after a resize: never below 2500 x 2400 twips.
  static TwipsRect sizeAfterResize(const TwipsRect& window);
  // The browser's place for a window of that size.
  static TwipsRect browserPlace(const TwipsRect& window);

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  QTextBrowser* browserHelp_;
};

// Shows the one help window of this run, creating it on first use and
// bringing it to the front when it is open already.
frmHelp& showHelpWindow(const QString& caption);

}  // namespace vxa
