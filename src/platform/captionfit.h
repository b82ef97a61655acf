#pragma once
// Captions that show whole: the width a button's, check box's, option's or
// label's caption needs in the font it is drawn in, and controls that make
// room for the captions that need more than their design width. The
// designs fit an 11-pixel sans-serif font; a desktop's wider family needs
// more.
#include "platform/forms.h"

#include <QList>

class QAbstractButton;
class QLabel;
class QWidget;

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

// Controls placed side by side in a window, and how much the window grows.
struct FittedPlaces {
  QList<TwipsRect> places;
  double growth = 0;
  bool operator==(const FittedPlaces&) const = default;
};
// Each control whose caption needs more than its width (needed holds the
// width for each caption, 0 for a control without one) grows to the right;
// every control beside it that starts at or after its right edge, at the
// same height, moves along by as much, so the gaps between them stay. The
// controls are taken from left to right, so a moved control's own growth
// moves the ones after it. growth is how far the rightmost edge moved: the
// window widens by it to keep its right margin.
FittedPlaces fitPlacesToCaptions(const QList<TwipsRect>& design, const QList<double>& needed);

// The width, in twips, that shows a control's caption whole, whatever its
// width now; 0 for a control that shows no one-line caption (an empty or
// wrapping label or button, a picture-only button, a box or list).
double captionNeedTwips(QWidget* control);

// How far, in pixels, a window `width` wide inside a frame `frameWidth`
// wide (left and right together) widens for captions that lack `growth`:
// as far as they need, while its outer width stays within the screen's
// free width; never narrower (0 when it already fills the screen).
int captionGrowthWithin(int growth, int width, int frameWidth, int availableWidth);

// Makes every caption of the window show whole in the font it is drawn in:
// a control in a Qt layout gets its caption's width as its least width; the
// controls a window places itself are fitted by fitPlacesToCaptions, frame
// by frame, a frame growing with its contents, and the window widens by as
// much as its contents did, though its outer width, frame included (the
// frame expected before it is framed), never passes the free width of its
// screen. Windows call it once their controls are placed.
void fitCaptions(QWidget* window);

}  // namespace vxa
