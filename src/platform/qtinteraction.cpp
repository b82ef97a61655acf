#include "platform/qtinteraction.h"

#include "platform/boxaccessible.h"
#include "platform/modalkeys.h"
#include "platform/panebound.h"

#include <QAccessible>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QApplication>
#include <QPointer>
#include <QWindow>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <functional>

namespace vxa {
namespace {
QDialogButtonBox::StandardButtons qtButtons(Buttons buttons) {
  switch (buttons) {
    case Buttons::OK: return QDialogButtonBox::Ok;
    case Buttons::OKCancel: return QDialogButtonBox::Ok | QDialogButtonBox::Cancel;
    case Buttons::YesNo: return QDialogButtonBox::Yes | QDialogButtonBox::No;
    case Buttons::YesNoCancel: return QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel;
    case Buttons::RetryCancel: return QDialogButtonBox::Retry | QDialogButtonBox::Cancel;
  }
  return QDialogButtonBox::Ok;
}

QDialogButtonBox::StandardButton standardButton(Answer answer) {
  switch (answer) {
    case Answer::OK: return QDialogButtonBox::Ok;
    case Answer::Cancel: return QDialogButtonBox::Cancel;
    case Answer::Yes: return QDialogButtonBox::Yes;
    case Answer::No: return QDialogButtonBox::No;
    case Answer::Retry: return QDialogButtonBox::Retry;
  }
  return QDialogButtonBox::Ok;
}

// The picture of a box's icon; none for Icon::None.
QPixmap iconPicture(Icon icon, const QWidget& box) {
  QStyle::StandardPixmap picture = QStyle::SP_MessageBoxInformation;
  switch (icon) {
    case Icon::None: return {};
    case Icon::Information: picture = QStyle::SP_MessageBoxInformation; break;
    case Icon::Question: picture = QStyle::SP_MessageBoxQuestion; break;
    case Icon::Exclamation: picture = QStyle::SP_MessageBoxWarning; break;
    case Icon::Critical: picture = QStyle::SP_MessageBoxCritical; break;
  }
  const QStyle& style = *box.style();
  const int size = style.pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
  return style.standardIcon(picture, nullptr, &box).pixmap(QSize(size, size), box.devicePixelRatio());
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
void fitToScreen(QWidget& box, const QLabel& label, BoxTextBound bound,
                 const std::function<void(BoxTextBound)>& showText) {
  const QRect area = screenArea(box);
  for (int tries = 0; tries < 24 && !(fitsIn(box, area) && drawsEveryRow(label)); ++tries) {
    const QSize frame = box.frameGeometry().size();
    const bool narrow = widestRow(label.text(), label.font()) > label.contentsRect().width();
    if (frame.width() > area.width() || narrow) bound.columns = std::max<qsizetype>(1, bound.columns * 3 / 4);
    if (frame.height() > area.height() || (!narrow && !drawsEveryRow(label)))
      bound.rows = std::max<qsizetype>(1, bound.rows * 3 / 4);
    showText(bound);
  }
  moveInto(box, area);
}

// What Escape and the close button answer: Cancel where the box has it,
// else the one answer that declines, else the only one.
Answer escapeAnswer(Buttons buttons) {
  switch (buttons) {
    case Buttons::OK: return Answer::OK;
    case Buttons::YesNo: return Answer::No;
    case Buttons::OKCancel:
    case Buttons::YesNoCancel:
    case Buttons::RetryCancel: return Answer::Cancel;
  }
  return Answer::Cancel;
}

Answer answerOf(QDialogButtonBox::StandardButton button) {
  switch (button) {
    case QDialogButtonBox::Ok: return Answer::OK;
    case QDialogButtonBox::Yes: return Answer::Yes;
    case QDialogButtonBox::No: return Answer::No;
    case QDialogButtonBox::Retry: return Answer::Retry;
    default: return Answer::Cancel;
  }
}

// A box of the seam: a message or question with its icon, or an input box
// with its entry line. The box makes its own parts and holds them. Its
// text is drawn as text: no markup, no shortcut mark ("&" is an ampersand).
// The text shows what the screen can hold of it, its lines broken into
// rows as wide as the label is kept: left to wrap them itself, the label
// would wrap them at its own width into more rows than the cut counted.
// A message box and an input box take the same width for the same text.
// Assistive tools know a message box as an alert, an input box as a
// dialog (platform/boxaccessible.h).
class ScreenBox : public QDialog, public AccessibleBox {
public:
  enum class Kind { Message, Input };

  ScreenBox(Kind kind, const QString& text, const QString& title, Icon icon, Buttons buttons)
      : AccessibleBox(kind == Kind::Message ? QAccessible::AlertMessage : QAccessible::Dialog),
        text_(text), bound_(textBoundOf(*this)), escape_(escapeAnswer(buttons)) {
    setWindowTitle(boxTitle(title, bound_.columns));
    label_->setTextFormat(Qt::PlainText);
    auto* layout = new QGridLayout(this);
    // The label and the entry line in the text's column; the icon, where
    // there is one, in a column before it, or the text at the margin.
    const int textColumn = icon == Icon::None ? 0 : 1;
    layout->addWidget(label_, 0, textColumn);
    if (icon != Icon::None) {
      auto* iconLabel = new QLabel(this);
      iconLabel->setPixmap(iconPicture(icon, *this));
      layout->addWidget(iconLabel, 0, 0, 2, 1, Qt::AlignTop);
    }
    if (kind == Kind::Input) {
      entry_ = new QLineEdit(this);
      layout->addWidget(entry_, 1, textColumn);
    }
    buttons_ = new QDialogButtonBox(qtButtons(buttons), this);
    layout->addWidget(buttons_, 2, 0, 1, textColumn + 1);
    // A box wider than its icon and text (for its buttons or its title)
    // gives the room to the text's column, beyond the text: the icon and
    // the text keep their places, with no band between them.
    layout->setColumnStretch(textColumn, 1);
    connect(buttons_, &QDialogButtonBox::clicked, this, [this](QAbstractButton* button) {
      answer_ = answerOf(buttons_->standardButton(button));
      done(answer_ == Answer::Cancel ? Rejected : Accepted);
    });
    showText(bound_);
  }

  Answer answer() const { return answer_; }
  QString entered() const { return entry_ ? entry_->text() : QString(); }
  void setEntered(const QString& text) { entry_->setText(text); }

  // The answer that Enter gives; it has the focus unless the entry line
  // takes the typing.
  void setDefaultAnswer(Answer answer) {
    if (QPushButton* button = buttons_->button(standardButton(answer))) {
      button->setDefault(true);
      if (!entry_) button->setFocus();
    }
  }

  // Escape and the close button.
  void reject() override {
    answer_ = escape_;
    QDialog::reject();
  }

protected:
  // A message box's answer is also given by its underlined letter alone
  // (Y, N), as the user knows from such boxes; an input box's letters are
  // typing.
  void keyPressEvent(QKeyEvent* event) override {
    if (!entry_ && !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))) {
      for (QAbstractButton* button : buttons_->buttons()) {
        const QKeySequence letter = button->shortcut();
        if (!letter.isEmpty() && letter[0].key() == event->key()) return button->animateClick();
      }
    }
    QDialog::keyPressEvent(event);
  }

  void showEvent(QShowEvent* event) override {
    QDialog::showEvent(event);
    fitToScreen(*this, *label_, bound_, [this](BoxTextBound bound) { showText(bound); });
    // A message box is read out as it appears, with the text it shows.
    if (!entry_) {
      QAccessibleEvent alert(this, QAccessible::Alert);
      QAccessible::updateAccessibility(&alert);
    }
  }

private:
  void showText(BoxTextBound bound) {
    const QString shown = boxText(text_, bound.rows, fitsPixels(label_->font(), bound.columns));
    // The box gives its label at least this width, so no row wraps again.
    label_->setMinimumWidth(widestRow(shown, label_->font()));
    label_->setText(shown);
    // Read out with the box, and as the entry line's name.
    setAccessibleDescription(shown);
    if (entry_) entry_->setAccessibleName(QString(shown).remove(u'\n').trimmed());
    fitToText();
  }

  // As wide as its parts need, and as its title (within its screen), as
  // high as that width needs.
  void fitToText() {
    QLayout& parts = *layout();
    parts.activate();
    const int titleWidth =
        std::min(QFontMetrics(font()).horizontalAdvance(windowTitle()) + kTitleRoom, screenArea(*this).width());
    const int width = std::max(parts.totalMinimumSize().width(), titleWidth);
    const int height = parts.hasHeightForWidth() ? parts.totalHeightForWidth(width) : parts.totalMinimumSize().height();
    setFixedSize(width, height);
    parts.activate();
  }

  // Beside the title in the title bar: its buttons and margins.
  static constexpr int kTitleRoom = 50;

  QString text_;
  BoxTextBound bound_;
  Answer escape_;
  Answer answer_ = escape_;
  QLabel* label_ = new QLabel(this);
  QLineEdit* entry_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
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

// The window a box or form is opened from: the modal one the user answers,
// else the active one.
QWidget* dialogOwner(const QWidget* box) {
  for (QWidget* candidate : {QApplication::activeModalWidget(), QApplication::activeWindow()}) {
    if (candidate && candidate->window() != box) return candidate->window();
  }
  return nullptr;
}

// Keeps a box or form above the window it is opened from while it is up:
// owned by that window (its transient parent), and staying on top while
// that window does, as a window that stays on top would otherwise cover it.
// Its own flag comes back when it is closed (a form is shown again later,
// perhaps from a window that no longer stays on top).
class KeptAboveOwner {
public:
  explicit KeptAboveOwner(QWidget& box) : box_(&box), hadOnTop_(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
    QWidget* owner = dialogOwner(&box);
    if (!owner) return;
    if (owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && !hadOnTop_)
      box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (!box.parentWidget() && owner->windowHandle()) {
      box.winId();
      box.windowHandle()->setTransientParent(owner->windowHandle());
    }
  }
  ~KeptAboveOwner() {
    if (box_ && !hadOnTop_ && box_->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
      const bool shown = box_->isVisible();
      box_->setWindowFlag(Qt::WindowStaysOnTopHint, false);
      if (shown) box_->show();
    }
  }
  KeptAboveOwner(const KeptAboveOwner&) = delete;
  KeptAboveOwner& operator=(const KeptAboveOwner&) = delete;

private:
  QPointer<QWidget> box_;
  bool hadOnTop_;
};

}  // namespace

Answer QtInteraction::message(const MessageRequest& request) {
  ScreenBox box(ScreenBox::Kind::Message, request.text, request.title, request.icon, request.buttons);
  box.setDefaultAnswer(request.defaultAnswer);
  KeptAboveOwner above(box);
  KeysGoToBox keys(box);
  box.exec();
  return box.answer();
}

std::optional<QString> QtInteraction::input(const QString& prompt, const QString& title,
                                            const QString& defaultText) {
  ScreenBox box(ScreenBox::Kind::Input, prompt, title, Icon::None, Buttons::OKCancel);
  box.setDefaultAnswer(Answer::OK);
  box.setEntered(defaultText);
  KeptAboveOwner above(box);
  KeysGoToBox keys(box);
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return box.entered();
}

QString QtInteraction::openFileName(const QString& title, const QString& folder,
                                    const QString& filter) {
  return QFileDialog::getOpenFileName(dialogOwner(nullptr), title, folder, filter);
}

QString QtInteraction::saveFileName(const QString& title, const QString& folder,
                                    const QString& filter) {
  return QFileDialog::getSaveFileName(dialogOwner(nullptr), title, folder, filter);
}

QString QtInteraction::folder(const QString& title, const QString& start) {
  return QFileDialog::getExistingDirectory(dialogOwner(nullptr), title, start);
}

std::optional<QColor> QtInteraction::colour(const QColor& initial, const QString& title) {
  QColor chosen = QColorDialog::getColor(initial, dialogOwner(nullptr), title);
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
  KeptAboveOwner above(*form);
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
