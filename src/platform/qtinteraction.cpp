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
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <cmath>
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

// A box's rows measured in the pixels of the font they are drawn in, as
// wide as the bound's columns of average characters.
RowFits fitsPixels(const QFont& font, qsizetype columns) {
  const qreal width = qreal(columns) * QFontMetrics(font).averageCharWidth();
  return [metrics = QFontMetricsF(font), width](QStringView piece) {
    return metrics.horizontalAdvance(piece.toString()) <= width;
  };
}

// The widest row of a text, in whole pixels.
int widestRow(const QString& text, const QFont& font) {
  const QFontMetricsF metrics(font);
  qreal widest = 0;
  for (const QStringView row : QStringView(text).split(u'\n'))
    widest = std::max(widest, metrics.horizontalAdvance(row.toString()));
  return int(std::ceil(widest));
}

// Whether a label draws every row of its text: none wider than the label,
// where it would wrap into rows the cut did not count, and all within its
// height.
bool drawsEveryRow(const QLabel& label) {
  const int needed = label.hasHeightForWidth() ? label.heightForWidth(label.width()) : label.sizeHint().height();
  return widestRow(label.text(), label.font()) <= label.contentsRect().width() && needed <= label.height();
}

// A box's label shows its text as given, never as markup.
QLabel* plainLabel(QLabel* label) {
  if (label) label->setTextFormat(Qt::PlainText);
  return label;
}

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

// Shown, a box still larger than its screen area (a font's tall lines), or
// whose label is narrower or lower than its rows, shows less of its text
// until its label draws every row and the box lies wholly within the
// area, its buttons in view.
void fitToScreen(QWidget& box, const QLabel* label, BoxTextBound bound,
                 const std::function<void(BoxTextBound)>& showText) {
  const QRect area = screenArea(box);
  for (int tries = 0; tries < 24 && !(fitsIn(box, area) && (!label || drawsEveryRow(*label))); ++tries) {
    const QSize frame = box.frameGeometry().size();
    const bool narrow = label && widestRow(label->text(), label->font()) > label->contentsRect().width();
    if (frame.width() > area.width() || narrow) bound.columns = std::max<qsizetype>(1, bound.columns * 3 / 4);
    if (frame.height() > area.height() || (!narrow && label && !drawsEveryRow(*label)))
      bound.rows = std::max<qsizetype>(1, bound.rows * 3 / 4);
    showText(bound);
  }
  moveInto(box, area);
}

// The message box with what its screen can show of its text, its lines
// broken into rows as wide as the label is kept: left to wrap them itself,
// it would wrap them at its own width into more rows than the cut counted.
class ScreenMessageBox : public QMessageBox {
public:
  explicit ScreenMessageBox(const MessageRequest& request)
      : QMessageBox(messageIcon(request.icon), QString(), QString(), qtButtons(request.buttons)),
        text_(request.text), bound_(textBoundOf(*this)),
        label_(plainLabel(findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))) {
    setTextFormat(Qt::PlainText);
    setWindowTitle(boxTitle(request.title, bound_.columns));
    showText(bound_);
  }

protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    // Set while shown, the text sizes the box.
    fitToScreen(*this, label_, bound_, [this](BoxTextBound bound) { showText(bound); });
  }

private:
  void showText(BoxTextBound bound) {
    const QFont font = label_ ? label_->font() : this->font();
    const QString shown = boxText(text_, bound.rows, fitsPixels(font, bound.columns));
    // The box gives its label at least this width, so no row wraps again.
    if (label_) label_->setMinimumWidth(widestRow(shown, font));
    setText(shown);
  }

  QString text_;
  BoxTextBound bound_;
  QLabel* label_;
};

// The input box with what its screen can show of its prompt, which it does
// not wrap.
class ScreenInputBox : public QInputDialog {
public:
  ScreenInputBox(const QString& prompt, const QString& title, const QString& defaultText)
      : prompt_(prompt), bound_(textBoundOf(*this)) {
    setInputMode(QInputDialog::TextInput);
    setWindowTitle(boxTitle(title, bound_.columns));
    setLabelText(QString());  // makes the label
    label_ = plainLabel(findChild<QLabel*>());
    showText(bound_);
    setTextValue(defaultText);
  }

protected:
  void showEvent(QShowEvent* event) override {
    QInputDialog::showEvent(event);
    fitToScreen(*this, label_, bound_, [this](BoxTextBound bound) {
      showText(bound);
      adjustSize();
    });
  }

private:
  void showText(BoxTextBound bound) {
    setLabelText(boxText(prompt_, bound.rows, fitsPixels(label_ ? label_->font() : font(), bound.columns)));
  }

  QString prompt_;
  BoxTextBound bound_;
  QLabel* label_ = nullptr;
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
  form->setWindowTitle(boxTitle(form->windowTitle(), textBoundOf(*form).columns));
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
