#include "platform/qtinteraction.h"

#include "platform/modalkeys.h"
#include "platform/panebound.h"

#include <QColorDialog>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <functional>

namespace vxa {
namespace {
QMessageBox::StandardButtons qtButtons(Buttons buttons) {
  switch (buttons) {
    case Buttons::OK: return QMessageBox::Ok;
    case Buttons::OKCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

QMessageBox::StandardButton standardButton(Answer answer) {
  switch (answer) {
    case Answer::OK: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Retry: return QMessageBox::Retry;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon messageIcon(Icon icon) {
  switch (icon) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

// The part of its screen a box may cover.
QRect screenArea(const QWidget& box) {
  const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
}

BoxTextBound textBoundOf(const QWidget& box) {
  const QRect area = screenArea(box);
  const QFontMetrics metrics(box.font());
  return boxTextBound(area.width(), area.height(), metrics.averageCharWidth(), metrics.lineSpacing());
}

// What a box shows of a text: as much as its rows hold, each row no wider
// than the box.
QString shownText(const QString& text, BoxTextBound bound) { return brokenIntoRows(boxText(text, bound), bound.columns); }

// A title takes one row.
QString boxTitle(const QString& title, BoxTextBound bound) { return boxText(title, {bound.columns, 1}); }

bool fitsIn(const QWidget& box, const QRect& area) {
  const QSize frame = box.frameGeometry().size();
  return frame.width() <= area.width() && frame.height() <= area.height();
}

void moveInto(QWidget& box, const QRect& area) {
  const QRect frame = box.frameGeometry();
  const QPoint inside(std::clamp(frame.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())),
                      std::clamp(frame.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
  if (inside != frame.topLeft()) box.move(inside);
}

// Shown, a box still larger than its screen area (a font's wide characters,
// words wrapped early) shows less of its text until it fits, then lies
// wholly within the area, its buttons in view.
void fitToScreen(QWidget& box, BoxTextBound bound, const std::function<void(BoxTextBound)>& showText) {
  const QRect area = screenArea(box);
  for (int tries = 0; tries < 24 && !fitsIn(box, area); ++tries) {
    const QSize frame = box.frameGeometry().size();
    if (frame.width() > area.width()) bound.columns = bound.columns * 3 / 4;
    if (frame.height() > area.height()) bound.rows = bound.rows * 3 / 4;
    showText(bound);
  }
  moveInto(box, area);
}

// The message box with what its screen can show of its text, a long line
// broken into rows: left to wrap a line without spaces itself, it takes
// the screen's whole width and too little height for the rows.
class ScreenMessageBox : public QMessageBox {
public:
  explicit ScreenMessageBox(const MessageRequest& request)
      : QMessageBox(messageIcon(request.icon), QString(), QString(), qtButtons(request.buttons)),
        text_(request.text), bound_(textBoundOf(*this)) {
    setWindowTitle(boxTitle(request.title, bound_));
    setText(shownText(text_, bound_));
  }

protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    // Set while shown, the text sizes the box.
    fitToScreen(*this, bound_, [this](BoxTextBound bound) { setText(shownText(text_, bound)); });
  }

private:
  QString text_;
  BoxTextBound bound_;
};

// The input box with what its screen can show of its prompt, which it does
// not wrap.
class ScreenInputBox : public QInputDialog {
public:
  ScreenInputBox(const QString& prompt, const QString& title, const QString& defaultText)
      : prompt_(prompt), bound_(textBoundOf(*this)) {
    setInputMode(QInputDialog::TextInput);
    setWindowTitle(boxTitle(title, bound_));
    setLabelText(shownText(prompt_, bound_));
    setTextValue(defaultText);
  }

protected:
  void showEvent(QShowEvent* event) override {
    QInputDialog::showEvent(event);
    fitToScreen(*this, bound_, [this](BoxTextBound bound) {
      setLabelText(shownText(prompt_, bound));
      adjustSize();
    });
  }

private:
  QString prompt_;
  BoxTextBound bound_;
};

// Any other form shown modally keeps within its screen as well.
class FitOnShow : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto& form = static_cast<QWidget&>(*watched);
      const QRect area = screenArea(form);
      const QSize frame = form.frameGeometry().size(), extra = frame - form.size();
      if (frame.width() > area.width() || frame.height() > area.height())
        form.resize(std::min(frame.width(), area.width()) - extra.width(),
                    std::min(frame.height(), area.height()) - extra.height());
      moveInto(form, area);
    }
    return false;
  }
};
}  // namespace

Answer QtInteraction::message(const MessageRequest& request) {
  ScreenMessageBox box(request);
  box.setDefaultButton(standardButton(request.defaultAnswer));
  KeysGoToBox keys(box);
  switch (box.exec()) {
    case QMessageBox::Ok: return Answer::OK;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    default: return Answer::Cancel;
  }
}

std::optional<QString> QtInteraction::input(const QString& prompt, const QString& title,
                                            const QString& defaultText) {
  ScreenInputBox box(prompt, title, defaultText);
  KeysGoToBox keys(box);
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return box.textValue();
}

QString QtInteraction::openFileName(const QString& title, const QString& folder,
                                    const QString& filter) {
  return QFileDialog::getOpenFileName(nullptr, title, folder, filter);
}

QString QtInteraction::saveFileName(const QString& title, const QString& folder,
                                    const QString& filter) {
  return QFileDialog::getSaveFileName(nullptr, title, folder, filter);
}

QString QtInteraction::folder(const QString& title, const QString& start) {
  return QFileDialog::getExistingDirectory(nullptr, title, start);
}

std::optional<QColor> QtInteraction::colour(const QColor& initial, const QString& title) {
  QColor chosen = QColorDialog::getColor(initial, nullptr, title);
  if (!chosen.isValid()) return std::nullopt;
  return chosen;
}

bool QtInteraction::choosePrinter(QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

void QtInteraction::showModal(QWidget* form) {
  form->setWindowTitle(boxTitle(form->windowTitle(), textBoundOf(*form)));
  // A filter that is gone leaves the form's filters by itself.
  FitOnShow fit;
  form->installEventFilter(&fit);
  KeysGoToBox keys(*form);
  if (auto* dialog = qobject_cast<QDialog*>(form)) {
    dialog->exec();
    return;
  }
  // A plain widget shown modally: run a local loop until it is hidden.
  QPointer<QWidget> guard(form);
  form->setWindowModality(Qt::ApplicationModal);
  form->show();
  QEventLoop loop;
  while (guard && guard->isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace vxa
