/*
 * Builds what every option dialog shares. shapeOptionDialog sets the frame and font, then
 * placeOptionControls measures each control's wrapped caption at its design width, lets
 * makeRoomForText push lower controls down, and fixes the dialog size to match. Check boxes map to
 * the numbers 0, 1 and 2, which loadOptionBox and storeOptionBox read and write as values below
 * the product settings key. addOptionDialogItem adds a menu item whose click makes the dialog,
 * shows it modally and deletes it once the modal run returns.
 */
#include "shell/OptionDialog.h"

#include "platform/captionfit.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "platform/menuitems.h"
#include "shell/Command.h"
#include "shell/MenuGroups.h"
#include "shell/Module1.h"
#include "platform/profile.h"
#include "shell/RegistryAPI.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <limits>
#include <memory>

namespace vxa {
namespace {

// The value type passed with every check-box read and write of the settings.
constexpr int kDWordType = 4;

// Some option captions run to several lines within the box's design size;
// the box wraps them and takes a click anywhere on them.
class WrappingCheckBox : public QCheckBox {
public:
  using QCheckBox::QCheckBox;

  bool hasHeightForWidth() const override { return true; }
  // Subtracts the indicator and the label spacing from the width to get the room left for the
  // caption, then wraps the caption into that room.
  int heightForWidth(int width) const override {
    QStyleOptionButton option;
    initStyleOption(&option);
    const int textWidth = width - style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this) -
                          style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
    // A caption on one line fits the box's design height, however tight.
    if (fontMetrics().horizontalAdvance(text()) <= textWidth) return indicator;
    // The tall rectangle leaves the height free, so only the width limits the wrap; qMax keeps the
    // width at least 1 when the indicator takes the whole width.
    const QRect needed = fontMetrics().boundingRect(QRect(0, 0, qMax(textWidth, 1), 100000),
                                                    Qt::TextWordWrap | Qt::TextShowMnemonic, text());
    return qMax(needed.height(), indicator);
  }

protected:
  // Draws the control with an empty caption, so the style paints the indicator but not its own
  // one-line caption. The caption is then painted wrapped into the contents area, with its
  // mnemonic underline.
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_CheckBox, option);
    option.text = caption;
    const QRect textArea = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    painter.drawItemText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
                         option.palette, isEnabled(), caption, QPalette::WindowText);
  }
  // The whole widget is the hit area, so a click on any wrapped line of the caption toggles the
  // box.
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

void shapeOptionDialog(QDialog* dialog, const char* name, const QString& caption) {
  dialog->setObjectName(QString::fromLatin1(name));
  dialog->setWindowTitle(caption);
  dialog->setAccessibleName(caption);
  dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  QFont font = dialog->font();
  // The point size the design's captions were measured in; other fonts can make captions wrap,
  // which placeOptionControls then allows for.
  font.setPointSizeF(8.25);
  dialog->setFont(font);
}

// Example: A at top 0, height 100; B at top 150, height 50; A needs 160. A grows by 60, and B's
// top 150 is at or below A's bottom 100, so B moves to 210. A missing needed height reads as 0,
// which leaves that control unchanged.
QList<TwipsRect> makeRoomForText(const QList<TwipsRect>& design, const QList<double>& neededHeights) {
  QList<TwipsRect> placed = design;
  for (qsizetype i = 0; i < design.size(); ++i) {
    const double extra = neededHeights.value(i) - design[i].height;
    if (extra <= 0) continue;
    placed[i].height += extra;
    // The bottom is taken from the design, not from the placed rects, so each control's growth
    // shifts exactly the controls that lie below it in the design, and several growths add up.
    const double bottom = design[i].top + design[i].height;
    for (qsizetype j = 0; j < design.size(); ++j)
      if (design[j].top >= bottom) placed[j].top += extra;
  }
  return placed;
}

void placeOptionControls(QDialog* dialog, const QList<QPair<QWidget*, TwipsRect>>& controls, double widthTwips,
                         double heightTwips) {
  QList<TwipsRect> design;
  QList<double> needed;
  // Only widgets that report a height for a width are measured, in pixels at their design width.
  // Every other widget keeps its design height.
  for (const auto& [widget, rect] : controls) {
    design << rect;
    needed << (widget->hasHeightForWidth()
                   ? pixelsToTwips(widget->heightForWidth(twipsToPixels(rect.width)))
                   : rect.height);
  }
  const QList<TwipsRect> placed = makeRoomForText(design, needed);
  double grown = 0;
  for (qsizetype i = 0; i < controls.size(); ++i) {
    setGeometryTwips(controls[i].first, placed[i]);
    // The dialog grows by the largest move of any control's bottom: 60 in the example at
    // makeRoomForText.
    grown = qMax(grown, placed[i].top + placed[i].height - (design[i].top + design[i].height));
  }
  dialog->setFixedSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips + grown));
  fitCaptions(dialog);
}

QPushButton* optionExitButton(QDialog* dialog) {
  auto* button = new QPushButton(QStringLiteral("E&xit"), dialog);
  button->setObjectName(QStringLiteral("cmdExit"));
  button->setAccessibleName(QStringLiteral("Exit"));
  button->setDefault(true);
  // The click is routed as the procedure cmdExit_Click of the dialog's form name, so errors name
  // it that way; accept closes the dialog.
  connectCommand(*button, {QStringLiteral("cmdExit_Click"), QStringLiteral("Form"), dialog->objectName()},
                 [dialog] { dialog->accept(); }, nullptr, dialog);
  return button;
}

QCheckBox* optionCheckBox(QWidget* parent, const char* name, const QString& text) {
  auto* box = new WrappingCheckBox(text, parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setAccessibleName(text);
  // Showing a grey state makes the box three-state; the user's click ends that.
  QObject::connect(box, &QCheckBox::clicked, box, [box] { box->setTristate(false); });
  return box;
}

// Any state other than ticked or grey reads as 0.
int checkBoxValue(const QCheckBox* box) {
  switch (box->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
  }
}

void setCheckBoxValue(QCheckBox* box, int value) {
  // The 16-bit check comes first: 70000 throws Overflow, while 3 passes it and throws Invalid
  // property value.
  if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
    throw RuntimeError(errnum::kOverflow);
  switch (value) {
    // Turning off three-state here lets a stored 0 or 1 undo a grey state that an earlier value
    // set.
    case 0: box->setTristate(false); box->setCheckState(Qt::Unchecked); return;
    case 1: box->setTristate(false); box->setCheckState(Qt::Checked); return;
    case 2: box->setCheckState(Qt::PartiallyChecked); return;
    default: throw RuntimeError(errnum::kInvalidPropertyValue);
  }
}

void loadOptionBox(QCheckBox* box, const QString& valueName) {
  // A stored number no box can show gets the box's design state, without a
  // message (the settings' range rule); the next save repairs it.
  const int design = checkBoxValue(box);
  const int stored = GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, valueName, kDWordType, design).toInt();
  setCheckBoxValue(box, int(inRangeOr(stored, 0, 2, design)));
}

void storeOptionBox(const QCheckBox* box, const QString& valueName) {
  // Writes 0, 1 or 2, the same numbers that loadOptionBox accepts.
  SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, valueName, kDWordType, checkBoxValue(box));
}

void createProductSettingsKeyIfMissing() {
  if (!bRegKeyExists(HKEY_LOCAL_MACHINE, kProductSettingsKey)) CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
}

void addOptionDialogItem(MenuGroups& menus, MenuGroup group, QWidget& window, const char* name, const QString& caption,
                         const std::function<QDialog*(QWidget* parent)>& makeDialog) {
  QAction* item = newNamedItem(&menus.menuOf(group), name, caption);
  menus.add(group, item);
  connectCommand(
      *item, mainWindowClick(QString::fromLatin1(name)),
      [&window, makeDialog] {
        // The dialog is parented to the window, and the unique_ptr deletes it as soon as the modal
        // run returns.
        std::unique_ptr<QDialog> dialog(makeDialog(&window));
        interaction().showModal(dialog.get());
      },
      nullptr, &window);
}

}  // namespace vxa
