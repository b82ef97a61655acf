/*
 * Builds the left pane's page header as a QTabBar and mirrors its selection in current_, so that
 * clicked can report the page that was left. User clicks and setTab both go through the bar's
 * currentChanged signal. The handler updates current_ before emitting.
 */
#include "mainwindow/ExplorerPane.h"

#include "platform/errorstep.h"
#include "platform/forms.h"

#include <QTabBar>

namespace vxa {

ExplorerPane::ExplorerPane(QWidget* parent) : QWidget(parent), header_(new QTabBar(this)) {
  setObjectName(QStringLiteral("tabExplore"));
  header_->setObjectName(QStringLiteral("tabExploreHeaders"));
  header_->setExpanding(false);
  header_->setDrawBase(true);
  for (const char* caption : {"List", "Tree", "To Do", "Debug"}) header_->addTab(QString::fromLatin1(caption));
  header_->setAccessibleName(QStringLiteral("tabExplore"));
  connect(header_, &QTabBar::currentChanged, this, [this](int index) {
    // -1 (no page) and a repeat of the current page emit nothing. For example, from page 0,
    // selecting Tree sets current_ to 1 and emits clicked(0).
    if (index < 0 || index == current_) return;
    const int previous = current_;
    current_ = index;
    emit clicked(previous);
  });
}

int ExplorerPane::Tab() const { return current_; }

void ExplorerPane::setTab(int page) {
  // Bounds come from the bar's count, so the four pages give 0 to 3; a hidden page is refused like
  // a missing one.
  if (page < 0 || page >= header_->count() || !header_->isTabVisible(page))
    throw RuntimeError(errnum::kInvalidPropertyValue);
  header_->setCurrentIndex(page);
}

bool ExplorerPane::tabVisible(int page) const { return header_->isTabVisible(page); }

void ExplorerPane::setTabVisible(int page, bool visible) { header_->setTabVisible(page, visible); }

double ExplorerPane::headerHeightTwips() const { return pixelsToTwips(header_->sizeHint().height()); }

void ExplorerPane::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Only the header is placed here, at full width and its preferred height; the page controls
  // below it are placed by the main window.
  header_->setGeometry(0, 0, width(), header_->sizeHint().height());
}

}  // namespace vxa
