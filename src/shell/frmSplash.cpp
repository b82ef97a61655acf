#include "shell/frmSplash.h"

#include "platform/lazywindow.h"
#include "shell/StartupPorts.h"

#include <QScrollBar>
#include <QTextEdit>

namespace vxa {
namespace {
constexpr double kWidth = 7095, kHeight = 1530;
LazyWindow<frmSplash> instance;

QWidget* visibleMainWindow() {
  const auto& services = startupServices();
  QWidget* main = services.existingMainWindow ? services.existingMainWindow() : nullptr;
  return main && main->isVisible() ? main : nullptr;
}
}  // namespace

frmSplash::frmSplash() {
  setObjectName(QStringLiteral("frmSplash"));
  setWindowTitle(QStringLiteral("Loading File"));
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint |
                 Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(twipsToPixels(kWidth), twipsToPixels(kHeight));
  txtStatus_ = new QTextEdit(this);
  txtStatus_->setObjectName(QStringLiteral("txtStatus"));
  txtStatus_->setReadOnly(true);
  txtStatus_->setAcceptRichText(false);
  setGeometryTwips(txtStatus_, {0, 0, 7095, 1515});
  place(true);
}

void frmSplash::appendStatus(const QString& line) {
  text_ += line + QStringLiteral("\r\n");
  txtStatus_->setPlainText(text_);
  QTextCursor cursor = txtStatus_->textCursor();
  cursor.movePosition(QTextCursor::End);
  txtStatus_->setTextCursor(cursor);
  txtStatus_->ensureCursorVisible();
}

void frmSplash::clearStatus() {
  text_.clear();
  txtStatus_->clear();
}

QString frmSplash::statusText() const { return text_; }

TwipsRect frmSplash::placementOnCreate(bool mainVisible, const TwipsRect& main, const TwipsRect& own) {
  if (!mainVisible) return {1, 1, own.width, own.height};
  return {main.left + main.width / 2 - own.width / 2, main.top + main.height / 2 - own.height / 2,
          own.width, own.height};
}

TwipsRect frmSplash::placementOnActivate(bool mainVisible, const TwipsRect& main, const TwipsRect& own) {
  if (!mainVisible) return {1, 1, own.width, own.height};
  return {main.left + main.width / 2 - own.width / 2, main.top + main.height / 4 - own.height / 2,
          own.width, own.height};
}

void frmSplash::place(bool onCreate) {
  QWidget* main = visibleMainWindow();
  TwipsRect mainRect = main ? geometryTwips(main) : TwipsRect{};
  TwipsRect own{0, 0, kWidth, kHeight};
  TwipsRect at = onCreate ? placementOnCreate(main, mainRect, own) : placementOnActivate(main, mainRect, own);
  move(twipsToPixels(at.left), twipsToPixels(at.top));
}

void frmSplash::showEvent(QShowEvent* event) {
  place(false);
  QWidget::showEvent(event);
}

frmSplash& splash() { return instance.get(); }

void unloadSplash() {
  if (frmSplash* window = instance.peek()) window->hide();
  instance.unload();
}

bool splashLoaded() { return instance.loaded(); }

}  // namespace vxa
