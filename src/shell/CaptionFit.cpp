/*
 * Measures how wide a button or label must be for its caption to show whole, and widens a row of
 * controls to match. captionWidthTwips asks the control's style how much room its contents leave
 * and compares that with the caption's width in the control's font. Any shortfall is added to the
 * current width. fitRowToCaptions reads each control's twips geometry, lets fitRow work out new
 * lefts and widths, and writes back only those two, so tops and heights stay as they were.
 */
#include "shell/CaptionFit.h"

#include "platform/forms.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace vxa {

QList<RowPlace> fitRow(const QList<RowPlace>& design, const QList<double>& needed) {
  QList<RowPlace> placed;
  double shift = 0;
  for (qsizetype i = 0; i < design.size(); ++i) {
    // needed.value(i) gives 0 past the end of needed, so such a control keeps its design width. No
    // control ever gets narrower than its design width.
    const double width = std::max(design[i].width, needed.value(i));
    placed.append({design[i].left + shift, width});
    // shift is the total growth so far, and each later control moves right by it. Example: design
    // {0,100},{150,100} with needed {130,80} places {0,130},{180,100}, and the 50-twip gap stays.
    shift += width - design[i].width;
  }
  return placed;
}

double captionWidthTwips(QAbstractButton* control) {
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
    // A push button's contents rectangle still includes the button margin on both sides, so that
    // margin is taken off the room. For check boxes and options the contents rectangle already
    // leaves out the indicator.
    frame = 2 * control->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, control);
  }
  const int room = control->style()->subElementRect(contents, &option, control).width() - frame;
  // The '&' marking an access key is not drawn, so it is removed before measuring.
  const int text = control->fontMetrics().horizontalAdvance(QString(control->text()).remove(QLatin1Char('&')));
  // Only a positive shortfall is added, in pixels, before converting to twips.
  return pixelsToTwips(control->width() + std::max(0, text - room));
}

double captionWidthTwips(QLabel* label) {
  label->ensurePolished();
  // A label shows its buddy's access key underlined, without the "&".
  const QString text = label->buddy() ? QString(label->text()).remove(QLatin1Char('&')) : label->text();
  // A negative indent counts as no indent.
  const int room = label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
  const int needs = label->fontMetrics().horizontalAdvance(text);
  return pixelsToTwips(label->width() + std::max(0, needs - room));
}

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

}  // namespace vxa
