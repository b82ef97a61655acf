#pragma once
// What the option dialogs share: their frame and Exit button, and check
// boxes that keep their state below the product settings key as a number:
// 0 clear, 1 ticked, 2 grey. Grey is only ever set from a stored value; a
// click always leaves the box clear or ticked.
#include "platform/forms.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QCheckBox;
class QMenu;
class QDialog;
class QPushButton;
class QWidget;

namespace vxa {

class MenuGroups;
enum class MenuGroup;

// Fixed frame without minimise or maximise box, and the small dialog font
// the design's captions were measured in.
void shapeOptionDialog(QDialog* dialog, const char* name, const QString& caption);
// A caption wrapped in another font can need more height than its design
// gave it: that control grows to the height needed, and every control that
// lies wholly below it moves down as much. Heights in the same order as the rects.
QList<TwipsRect> makeRoomForText(const QList<TwipsRect>& design, const QList<double>& neededHeights);
// Places the controls at their design rects, grown where their captions
// need it, and fixes the dialog at its design size plus what they grew.
void placeOptionControls(QDialog* dialog, const QList<QPair<QWidget*, TwipsRect>>& controls, double widthTwips,
                         double heightTwips);
// "E&xit", the default button; it closes the dialog, which then stores.
QPushButton* optionExitButton(QDialog* dialog);

// An item of its Options menu group that shows an option dialog, modal
// over the window.
void addOptionDialogItem(MenuGroups& menus, MenuGroup group, QWidget& window, const char* name, const QString& caption,
                         const std::function<QDialog*(QWidget* parent)>& makeDialog);

// A two-state box with its objectName and, for assistive tools, its text.
QCheckBox* optionCheckBox(QWidget* parent, const char* name, const QString& text);

int checkBoxValue(const QCheckBox* box);
// Throws RuntimeError(6, "Overflow") for a number beyond 16 bits and
// RuntimeError(380, "Invalid property value") for any other number than
// 0, 1 or 2; the box then keeps its state.
void setCheckBoxValue(QCheckBox* box, int value);

// Reads the stored state with the box's own state as the default, so a value
// never stored leaves the box as designed; a bad number throws as above.
void loadOptionBox(QCheckBox* box, const QString& valueName);
void storeOptionBox(const QCheckBox* box, const QString& valueName);

// Option dialogs store when they close; a key nothing has made yet would
// swallow those writes without a word.
void createProductSettingsKeyIfMissing();

}  // namespace vxa
