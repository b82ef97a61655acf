#include "shell/cTooltip.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

namespace vxa {
namespace {

constexpr int kDefaultInitialMs = 500;
constexpr int kDefaultReshowMs = kDefaultInitialMs / 5;
constexpr int kDefaultAutoPopMs = kDefaultInitialMs * 10;
// Inner padding of the tip around its text, before the margins.
constexpr int kPadding = 3;
// The tip stands this far below the mouse pointer, clear of the cursor.
constexpr int kBelowPointer = 20;

QWidget* mouseTargetOf(QWidget* ctrl) {
  if (auto* area = qobject_cast<QAbstractScrollArea*>(ctrl)) return area->viewport();
  return ctrl;
}

}  // namespace

cTooltip::cTooltip()
    : showTimer_(new QTimer(this)),
      popTimer_(new QTimer(this)),
      back_(QToolTip::palette().color(QPalette::ToolTipBase)),
      fore_(QToolTip::palette().color(QPalette::ToolTipText)),
      initialMs_(kDefaultInitialMs),
      reshowMs_(kDefaultReshowMs),
      autoPopMs_(kDefaultAutoPopMs) {
  showTimer_->setSingleShot(true);
  popTimer_->setSingleShot(true);
  connect(showTimer_, &QTimer::timeout, this, &cTooltip::showTip);
  connect(popTimer_, &QTimer::timeout, this, &cTooltip::hideTip);
}

cTooltip::~cTooltip() {
  for (Tool& tool : tools_)
    if (tool.target) tool.target->removeEventFilter(this);
  delete tip_.data();
}

bool cTooltip::Create(QWidget* frm) {
  if (!tip_) {
    tip_ = new QLabel(frm, Qt::ToolTip | Qt::BypassGraphicsProxyWidget);
    tip_->setFrameStyle(QFrame::Box | QFrame::Plain);
    tip_->setLineWidth(1);
    tip_->setTextFormat(Qt::PlainText);
    tip_->setAutoFillBackground(true);
    applyLook();
  }
  return !tip_.isNull();
}

cTooltip::Tool* cTooltip::findTool(const QWidget* ctrl) {
  auto it = std::find_if(tools_.begin(), tools_.end(), [&](const Tool& t) { return ctrl && t.control == ctrl; });
  return it == tools_.end() ? nullptr : &*it;
}

const cTooltip::Tool* cTooltip::findTool(const QWidget* ctrl) const {
  return const_cast<cTooltip*>(this)->findTool(ctrl);
}

cTooltip::Tool* cTooltip::findToolByTarget(const QObject* target) {
  auto it = std::find_if(tools_.begin(), tools_.end(), [&](const Tool& t) { return target && t.target == target; });
  return it == tools_.end() ? nullptr : &*it;
}

bool cTooltip::AddTool(QWidget* ctrl, const QString& sText) {
  if (!tip_ || !ctrl || findTool(ctrl)) return false;
  Tool tool;
  tool.control = ctrl;
  tool.target = mouseTargetOf(ctrl);
  tool.text = sText.isEmpty() ? QStringLiteral("Tool") + QString::number(ToolCount() + 1) : sText;
  tool.target->setMouseTracking(true);
  tool.target->installEventFilter(this);
  // A control that goes away takes its tool with it.
  connect(ctrl, &QObject::destroyed, this, &cTooltip::forgetTool);
  tools_.push_back(tool);
  return true;
}

bool cTooltip::RemoveTool(QWidget* ctrl) {
  if (!tip_) return false;
  Tool* tool = findTool(ctrl);
  if (!tool) return false;
  if (tool->target) {
    tool->target->removeEventFilter(this);
    if (hovered_ == tool->target) {
      hideTip();
      hovered_ = nullptr;
    }
  }
  disconnect(ctrl, &QObject::destroyed, this, &cTooltip::forgetTool);
  tools_.erase(tools_.begin() + (tool - tools_.data()));
  return true;
}

void cTooltip::forgetTool(QObject* control) {
  tools_.erase(std::remove_if(tools_.begin(), tools_.end(),
                              [&](const Tool& t) { return t.control.isNull() || t.control == control; }),
               tools_.end());
}

QColor cTooltip::BackColor() const { return tip_ ? back_ : QColor(); }
void cTooltip::setBackColor(const QColor& colour) {
  if (!tip_) return;
  back_ = colour;
  applyLook();
}

QColor cTooltip::ForeColor() const { return tip_ ? fore_ : QColor(); }
void cTooltip::setForeColor(const QColor& colour) {
  if (!tip_) return;
  fore_ = colour;
  applyLook();
}

int cTooltip::DelayTime(int dwType) const {
  if (!tip_) return 0;
  switch (dwType & 3) {
    case Reshow: return reshowMs_;
    case AutoPop: return autoPopMs_;
    default: return initialMs_;
  }
}

void cTooltip::setDelayTime(int dwType, int dwMilliSecs) {
  if (!tip_) return;
  const bool restore = dwMilliSecs < 0;
  switch (dwType & 3) {
    case Automatic:
      initialMs_ = restore ? kDefaultInitialMs : dwMilliSecs;
      reshowMs_ = initialMs_ / 5;
      autoPopMs_ = initialMs_ * 10;
      break;
    case Reshow: reshowMs_ = restore ? kDefaultReshowMs : dwMilliSecs; break;
    case AutoPop: autoPopMs_ = restore ? kDefaultAutoPopMs : dwMilliSecs; break;
    case Initial: initialMs_ = restore ? kDefaultInitialMs : dwMilliSecs; break;
  }
}

quintptr cTooltip::hWnd() const { return reinterpret_cast<quintptr>(tip_.data()); }

int cTooltip::Margin(int dwType) const {
  if (!tip_ || dwType < 0 || dwType > 3) return 0;
  return margins_[dwType];
}

void cTooltip::setMargin(int dwType, int cPixels) {
  if (!tip_) return;
  if (dwType >= 0 && dwType <= 3) margins_[dwType] = cPixels;
  applyLook();
}

int cTooltip::MaxTipWidth() const { return tip_ ? maxTipWidth_ : 0; }
void cTooltip::setMaxTipWidth(int cx) {
  if (!tip_) return;
  maxTipWidth_ = cx >= 1 ? cx : -1;
  fitTip();
}

int cTooltip::ToolCount() const { return tip_ ? static_cast<int>(tools_.size()) : 0; }

QString cTooltip::ToolText(QWidget* ctrl) const {
  if (!tip_) return QString();
  const Tool* tool = findTool(ctrl);
  return tool ? tool->text : QString();
}

void cTooltip::setToolText(QWidget* ctrl, const QString& sText) {
  if (!tip_) return;
  Tool* tool = findTool(ctrl);
  if (!tool) return;
  tool->text = sText;
  // A tip on screen shows the new text at once.
  if (tip_->isVisible() && hovered_ && hovered_ == tool->target) {
    if (sText.isEmpty()) {
      hideTip();
    } else {
      tip_->setText(sText);
      fitTip();
    }
  }
}

bool cTooltip::tipVisible() const { return tip_ && tip_->isVisible(); }
QString cTooltip::shownText() const { return tipVisible() ? tip_->text() : QString(); }

bool cTooltip::eventFilter(QObject* watched, QEvent* event) {
  Tool* tool = findToolByTarget(watched);
  if (!tool || !tip_) return false;
  switch (event->type()) {
    case QEvent::ToolTip:
      // The control's own tip would stand over ours.
      return true;
    case QEvent::Enter:
      hovered_ = tool->target;
      lastMousePos_ = static_cast<QEnterEvent*>(event)->globalPosition().toPoint();
      showTimer_->start(recentlyShown_ ? reshowMs_ : initialMs_);
      break;
    case QEvent::MouseMove:
      lastMousePos_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
      if (hovered_ != tool->target) {
        hideTip();
        hovered_ = tool->target;
      }
      if (!tip_->isVisible()) showTimer_->start(recentlyShown_ ? reshowMs_ : initialMs_);
      break;
    case QEvent::Leave:
    case QEvent::Hide:
      showTimer_->stop();
      hideTip();
      hovered_ = nullptr;
      recentlyShown_ = false;
      break;
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
      showTimer_->stop();
      hideTip();
      break;
    default:
      break;
  }
  return false;
}

void cTooltip::showTip() {
  Tool* tool = findToolByTarget(hovered_);
  if (!tip_ || !tool || tool->text.isEmpty()) return;
  tip_->setText(tool->text);
  fitTip();
  QPoint at = lastMousePos_ + QPoint(0, kBelowPointer);
  if (QScreen* screen = QGuiApplication::screenAt(lastMousePos_)) {
    QRect area = screen->availableGeometry();
    at.setX(std::max(area.left(), std::min(at.x(), area.right() - tip_->width())));
    if (at.y() + tip_->height() > area.bottom()) at.setY(lastMousePos_.y() - tip_->height() - 4);
  }
  tip_->move(at);
  tip_->show();
  tip_->raise();
  recentlyShown_ = true;
  if (autoPopMs_ > 0) popTimer_->start(autoPopMs_);
}

void cTooltip::hideTip() {
  popTimer_->stop();
  if (tip_ && tip_->isVisible()) tip_->hide();
}

void cTooltip::applyLook() {
  if (!tip_) return;
  QPalette palette = tip_->palette();
  palette.setColor(QPalette::Window, back_);
  palette.setColor(QPalette::WindowText, fore_);
  tip_->setPalette(palette);
  tip_->setContentsMargins(margins_[MarginLeft] + kPadding, margins_[MarginTop] + kPadding,
                           margins_[MarginRight] + kPadding, margins_[MarginBottom] + kPadding);
  fitTip();
}

void cTooltip::fitTip() {
  if (!tip_) return;
  const QString text = tip_->text();
  const bool wrap = maxTipWidth_ > 0;
  tip_->setWordWrap(wrap);
  QFontMetrics metrics(tip_->font());
  const int widthLimit = wrap ? maxTipWidth_ : 1 << 20;
  QRect textRect = metrics.boundingRect(QRect(0, 0, widthLimit, 1 << 20),
                                        wrap ? Qt::TextWordWrap : 0, text);
  QMargins m = tip_->contentsMargins();
  const int frame = 2 * tip_->frameWidth();
  tip_->setFixedSize(textRect.width() + m.left() + m.right() + frame + 1,
                     textRect.height() + m.top() + m.bottom() + frame);
}

}  // namespace vxa
