#pragma once
// Captions that show whole: the width a button's, check box's, option's or
// label's caption needs in its own font, and a row of controls that makes room for
// the captions that need more than their design width.
#include <QList>

class QAbstractButton;
class QLabel;

namespace vxa {

// Controls side by side in a row, left to right (twips).
struct RowPlace {
  double left = 0, width = 0;
  bool operator==(const RowPlace&) const = default;
};
// Each control keeps its design width unless its caption needs more; then
// it grows to the right and the controls after it move along, keeping the
// gaps between them. needed holds each control's width for its caption.
QList<RowPlace> fitRow(const QList<RowPlace>& design, const QList<double>& needed);

// The width, in twips, that shows the control's caption whole: its own
// width when the caption fits, else that width plus what the caption lacks.
double captionWidthTwips(QAbstractButton* control);
// The same for a one-line label, its frame, margin and indent counted.
double captionWidthTwips(QLabel* label);

// Places the row's controls, as they stand, by fitRow with their captions'
// widths.
void fitRowToCaptions(const QList<QAbstractButton*>& row);

}  // namespace vxa
