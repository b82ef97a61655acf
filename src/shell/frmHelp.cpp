#include "shell/frmHelp.h"

#include "platform/lazywindow.h"

#include <QDir>
#include <QResizeEvent>
#include <QTextBrowser>
#include <QUrl>

namespace vxa {
namespace {
constexpr double kMinWidth = 2500, kMinHeight = 2400;
LazyWindow<frmHelp> instance;
}  // namespace

frmHelp::frmHelp(const QString& caption) {
  setObjectName(QStringLiteral("frmHelp"));
  setWindowTitle(caption);
  setAccessibleName(caption);
  setMinimumSize(twipsToPixels(kMinWidth), twipsToPixels(kMinHeight));
  browserHelp_ = new QTextBrowser(this);
  browserHelp_->setObjectName(QStringLiteral("browserHelp"));
  browserHelp_->setAccessibleName(QStringLiteral("Help"));
  // Links between the pages stay in the window; a link that leaves the help
  // folder (a web address) goes to the user's browser.
  browserHelp_->setOpenLinks(true);
  browserHelp_->setOpenExternalLinks(true);
  resize(twipsToPixels(9315), twipsToPixels(7545));
  browserHelp_->setSource(QUrl::fromLocalFile(QDir(programFolder()).filePath(kHelpStartPage)));
}

TwipsRect frmHelp::sizeAfterResize(const TwipsRect& window) {
  return {window.left, window.top, std::max(window.width, kMinWidth), std::max(window.height, kMinHeight)};
}

TwipsRect frmHelp::browserPlace(const TwipsRect& window) {
  return {100, 1, window.width - 200, window.height - 450};
}

void frmHelp::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (isMinimized()) return;
  const TwipsRect window{0, 0, pixelsToTwips(width()), pixelsToTwips(height())};
  setGeometryTwips(browserHelp_, browserPlace(sizeAfterResize(window)));
}

frmHelp& showHelpWindow(const QString& caption) {
  frmHelp& window = instance.get(caption);
  window.show();
  window.raise();
  window.activateWindow();
  return window;
}

}  // namespace vxa
