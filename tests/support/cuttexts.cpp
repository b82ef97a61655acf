#include "support/cuttexts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>

#include <algorithm>

namespace vxa::test {
namespace {

// The text without the "&" that marks an access key ("&&" shows one "&").
QString shownText(const QString& text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && ++i >= text.size()) break;
    shown += text[i];
  }
  return shown;
}

// The width the control's text takes with what its style draws beside it;
// -1 for a control whose text is not shown on one line.
int widthTheTextNeeds(QWidget* control) {
  // A control that wraps its text grows in height instead.
  if (control->hasHeightForWidth()) return -1;
  if (auto* label = qobject_cast<QLabel*>(control)) {
    if (label->text().isEmpty() || label->wordWrap() || Qt::mightBeRichText(label->text())) return -1;
    int widest = 0;
    for (const QString& line : label->text().split(QLatin1Char('\n')))
      widest = std::max(widest, label->fontMetrics().horizontalAdvance(label->buddy() ? shownText(line) : line));
    const int frame = label->width() - label->contentsRect().width();
    return widest + frame + 2 * label->margin() + std::max(0, label->indent());
  }
  auto* button = qobject_cast<QAbstractButton*>(control);
  if (!button || button->text().isEmpty()) return -1;
  if (auto* tool = qobject_cast<QToolButton*>(button); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
    return -1;
  QStyle* style = button->style();
  QStyleOptionButton option;
  option.initFrom(button);
  const int text = button->fontMetrics().horizontalAdvance(shownText(button->text()));
  if (qobject_cast<QCheckBox*>(button))
    return text + style->pixelMetric(QStyle::PM_IndicatorWidth, &option, button) +
           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, button);
  if (qobject_cast<QRadioButton*>(button))
    return text + style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, button) +
           style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &option, button);
  // A margin each side of the text, inside the frame.
  return text + 2 * style->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
         2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
}

QString textOf(QWidget* control) {
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  return qobject_cast<QAbstractButton*>(control)->text();
}

}  // namespace

QStringList cutTexts(QWidget* window) {
  QStringList cut;
  for (QWidget* control : window->findChildren<QWidget*>()) {
    const int needs = widthTheTextNeeds(control);
    if (needs > control->width())
      cut << QStringLiteral("%1/%2 \"%3\": needs %4, has %5")
                 .arg(window->objectName(), control->objectName(), textOf(control))
                 .arg(needs)
                 .arg(control->width());
  }
  return cut;
}

}  // namespace vxa::test
