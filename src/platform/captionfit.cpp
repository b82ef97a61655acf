#include "platform/captionfit.h"

#include "platform/forms.h"
#include "platform/windowplace.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QToolButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace vxa {

QList<RowPlace> fitRow(const QList<RowPlace>& design, const QList<double>& needed) {
  QList<RowPlace> placed;
  double shift = 0;
  for (qsizetype i = 0; i < design.size(); ++i) {
    const double width = std::max(design[i].width, needed.value(i));
    placed.append({design[i].left + shift, width});
    shift += width - design[i].width;
  }
  return placed;
}

namespace {

// The width, in pixels, that shows the control's caption whole: what its
// frame, margins and indicator take beside the caption, plus the caption.
int captionNeed(QAbstractButton* control) {
  control->ensurePolished();
  QStyleOptionButton option;
  option.initFrom(control);
  option.text = control->text();
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  int frame = 0;
  if (qobject_cast<QCheckBox*>(control)) {
    contents = QStyle::SE_CheckBoxContents;
  } else if (qobject_cast<QRadioButton*>(control)) {
    contents = QStyle::SE_RadioButtonContents;
  } else {
    frame = 2 * control->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, control);
  }
  const int room = control->style()->subElementRect(contents, &option, control).width() - frame;
  const int text = control->fontMetrics().horizontalAdvance(QString(control->text()).remove(QLatin1Char('&')));
  return control->width() - room + text;
}

int captionNeed(QLabel* label) {
  label->ensurePolished();
  // A label shows its buddy's access key underlined, without the "&".
  const QString text = label->buddy() ? QString(label->text()).remove(QLatin1Char('&')) : label->text();
  const int room = label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
  return label->width() - room + label->fontMetrics().horizontalAdvance(text);
}

}  // namespace

double captionWidthTwips(QAbstractButton* control) {
  return pixelsToTwips(std::max(control->width(), captionNeed(control)));
}

double captionWidthTwips(QLabel* label) { return pixelsToTwips(std::max(label->width(), captionNeed(label))); }

void fitRowToCaptions(const QList<QAbstractButton*>& row) {
  QList<RowPlace> design;
  QList<double> needed;
  for (QAbstractButton* control : row) {
    const TwipsRect place = geometryTwips(control);
    design.append({place.left, place.width});
    needed.append(captionWidthTwips(control));
  }
  const QList<RowPlace> placed = fitRow(design, needed);
  for (qsizetype i = 0; i < row.size(); ++i) {
    TwipsRect place = geometryTwips(row[i]);
    place.left = placed[i].left;
    place.width = placed[i].width;
    setGeometryTwips(row[i], place);
  }
}

FittedPlaces fitPlacesToCaptions(const QList<TwipsRect>& design, const QList<double>& needed) {
  FittedPlaces out{design, 0};
  QList<qsizetype> order(design.size());
  for (qsizetype i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return design[a].left < design[b].left; });
  auto rightmost = [](const QList<TwipsRect>& places) {
    double right = 0;
    for (const TwipsRect& place : places) right = std::max(right, place.left + place.width);
    return right;
  };
  for (const qsizetype i : order) {
    TwipsRect& grown = out.places[i];
    const double growth = needed.value(i) - grown.width;
    if (growth <= 0) continue;
    const double edge = grown.left + grown.width;
    for (qsizetype j = 0; j < out.places.size(); ++j) {
      TwipsRect& other = out.places[j];
      const bool sameHeight = other.top < grown.top + grown.height && grown.top < other.top + other.height;
      if (j != i && sameHeight && other.left >= edge) other.left += growth;
    }
    grown.width += growth;
  }
  out.growth = std::max(0.0, rightmost(out.places) - rightmost(design));
  return out;
}

double captionNeedTwips(QWidget* control) {
  if (auto* label = qobject_cast<QLabel*>(control)) {
    const QString text = label->text();
    if (text.isEmpty() || label->wordWrap() || text.contains(QLatin1Char('\n')) || Qt::mightBeRichText(text))
      return 0;
    return pixelsToTwips(captionNeed(label));
  }
  auto* button = qobject_cast<QAbstractButton*>(control);
  // A button that wraps its caption takes the height it needs instead.
  if (!button || button->text().isEmpty() || button->hasHeightForWidth()) return 0;
  if (auto* tool = qobject_cast<QToolButton*>(button); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
    return 0;
  return pixelsToTwips(captionNeed(button));
}

namespace {

// A plain frame or group box holds controls placed by the window; other
// widgets with children (boxes, lists, editors) draw their own insides.
bool holdsPlacedControls(const QWidget* widget) {
  if (widget->layout()) return false;
  if (qobject_cast<const QGroupBox*>(widget)) return true;
  const QMetaObject* kind = widget->metaObject();
  return kind == &QFrame::staticMetaObject || kind == &QWidget::staticMetaObject;
}

// Fits the captions of the controls the container places itself; returns
// how much wider its contents became, in twips.
double fitPlacedCaptions(QWidget* container) {
  QList<QWidget*> controls;
  QList<TwipsRect> design;
  QList<double> needed;
  for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isWindow()) continue;
    double width = 0;
    if (holdsPlacedControls(child)) {
      const double growth = fitPlacedCaptions(child);
      if (growth > 0) width = geometryTwips(child).width + growth;
    } else {
      width = captionNeedTwips(child);
    }
    controls.append(child);
    design.append(geometryTwips(child));
    needed.append(width);
  }
  const FittedPlaces fitted = fitPlacesToCaptions(design, needed);
  for (qsizetype i = 0; i < controls.size(); ++i)
    if (fitted.places[i] != design[i]) setGeometryTwips(controls[i], fitted.places[i]);
  return fitted.growth;
}

void fitLaidOutCaptions(QWidget* window) {
  for (QWidget* control : window->findChildren<QWidget*>()) {
    const QWidget* parent = control->parentWidget();
    if (!parent || !parent->layout() || control->isWindow()) continue;
    if (const double width = captionNeedTwips(control); width > 0)
      control->setMinimumWidth(std::max(control->minimumWidth(), twipsToPixels(width)));
  }
}

}  // namespace

int captionGrowthWithin(int growth, int width, int frameWidth, int availableWidth) {
  return std::max(0, std::min(growth, availableWidth - frameWidth - width));
}

void fitCaptions(QWidget* window) {
  window->ensurePolished();
  fitLaidOutCaptions(window);
  if (window->layout()) return;
  int growth = twipsToPixels(fitPlacedCaptions(window));
  // The window never grows past its screen, frame included; what still
  // does not fit is cut.
  if (const QScreen* screen = window->screen()) {
    const QMargins frame = expectedFrame(window);
    growth = captionGrowthWithin(growth, window->width(), frame.left() + frame.right(),
                                 screen->availableGeometry().width());
  }
  if (growth <= 0) return;
  if (window->minimumWidth() == window->maximumWidth()) {
    window->setFixedWidth(window->width() + growth);
  } else {
    if (window->minimumWidth() > 0) window->setMinimumWidth(window->minimumWidth() + growth);
    window->resize(window->width() + growth, window->height());
  }
}

}  // namespace vxa
