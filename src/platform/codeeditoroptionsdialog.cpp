/*
 * Builds the editor options window around a copy of an EditorProfile. The font, size, tab and
 * check-box controls are filled from that copy and read back in profile(). The colour buttons
 * change the copy's colour overrides and background directly. Colours are asked for through
 * interaction().colour, whose empty result leaves the copy unchanged.
 */
#include "platform/codeeditoroptionsdialog.h"

#include "platform/captionfit.h"
#include "platform/codeeditorfont.h"
#include "platform/interaction.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vxa {

namespace {

// With no override the 16-pixel swatch is transparent, so rows keeping the language colour show no
// colour.
QIcon swatch(const QColor& colour) {
  QPixmap pixmap(16, 16);
  pixmap.fill(colour.isValid() ? colour : QColor(Qt::transparent));
  return QIcon(pixmap);
}

}  // namespace

CodeEditorOptionsDialog::CodeEditorOptionsDialog(const EditorProfile& profile, const QStringList& styleNames,
                                                 QWidget* parent)
    : QDialog(parent), profile_(profile) {
  setObjectName(QStringLiteral("frmEditorOptions"));
  setWindowTitle(QStringLiteral("Editor Options"));

  cmbFont_ = new QFontComboBox(this);
  cmbFont_->setObjectName(QStringLiteral("cmbFont"));
  cmbFont_->setCurrentFont(profile.font);
  spnFontSize_ = new QSpinBox(this);
  spnFontSize_->setObjectName(QStringLiteral("spnFontSize"));
  spnFontSize_->setRange(6, 72);
  // The box shows whole points: the font converted by pointSizedFont at this window's vertical
  // DPI, rounded.
  spnFontSize_->setValue(qRound(pointSizedFont(profile.font, logicalDpiY()).pointSizeF()));
  spnTabWidth_ = new QSpinBox(this);
  spnTabWidth_->setObjectName(QStringLiteral("spnTabWidth"));
  spnTabWidth_->setRange(1, 32);
  spnTabWidth_->setValue(profile.tabWidth);
  chkIndentWithTabs_ = new QCheckBox(QStringLiteral("Indent with &tabs"), this);
  chkIndentWithTabs_->setObjectName(QStringLiteral("chkIndentWithTabs"));
  chkIndentWithTabs_->setChecked(profile.indentWithTabs);
  chkAutoIndent_ = new QCheckBox(QStringLiteral("&Auto indent"), this);
  chkAutoIndent_->setObjectName(QStringLiteral("chkAutoIndent"));
  chkAutoIndent_->setChecked(profile.autoIndent);
  chkShowWhitespace_ = new QCheckBox(QStringLiteral("Show &white space"), this);
  chkShowWhitespace_->setObjectName(QStringLiteral("chkShowWhitespace"));
  chkShowWhitespace_->setChecked(profile.showWhitespace);

  lstStyles_ = new QListWidget(this);
  lstStyles_->setObjectName(QStringLiteral("lstStyles"));
  lstStyles_->addItems(styleNames);
  // The first style is selected so that the colour buttons have a row to act on.
  if (lstStyles_->count() > 0) lstStyles_->setCurrentRow(0);
  auto* cmdColour = new QPushButton(QStringLiteral("&Colour..."), this);
  cmdColour->setObjectName(QStringLiteral("cmdColour"));
  auto* cmdDefault = new QPushButton(QStringLiteral("&Default colour"), this);
  cmdDefault->setObjectName(QStringLiteral("cmdDefaultColour"));
  auto* cmdBackground = new QPushButton(QStringLiteral("&Background..."), this);
  cmdBackground->setObjectName(QStringLiteral("cmdBackground"));

  auto* form = new QFormLayout;
  // The buddy lets each caption's mnemonic move the focus to its field.
  auto addRow = [&](const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(field);
    form->addRow(label, field);
  };
  addRow(QStringLiteral("&Font:"), cmbFont_);
  addRow(QStringLiteral("&Size:"), spnFontSize_);
  addRow(QStringLiteral("Tab &width:"), spnTabWidth_);
  form->addRow(chkIndentWithTabs_);
  form->addRow(chkAutoIndent_);
  form->addRow(chkShowWhitespace_);
  auto* colourButtons = new QVBoxLayout;
  colourButtons->addWidget(cmdColour);
  colourButtons->addWidget(cmdDefault);
  colourButtons->addWidget(cmdBackground);
  colourButtons->addStretch();
  auto* colours = new QHBoxLayout;
  colours->addWidget(lstStyles_, 1);
  colours->addLayout(colourButtons);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  auto* lblColours = new QLabel(QStringLiteral("C&olours:"), this);
  lblColours->setBuddy(lstStyles_);
  layout->addWidget(lblColours);
  layout->addLayout(colours, 1);
  layout->addWidget(buttons);

  connect(cmdColour, &QPushButton::clicked, this, &CodeEditorOptionsDialog::chooseColour);
  connect(cmdDefault, &QPushButton::clicked, this, &CodeEditorOptionsDialog::useDefaultColour);
  connect(cmdBackground, &QPushButton::clicked, this, &CodeEditorOptionsDialog::chooseBackground);
  // Double-clicking a style opens the same colour request as the Colour button.
  connect(lstStyles_, &QListWidget::itemDoubleClicked, this, &CodeEditorOptionsDialog::chooseColour);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  showColours();
  fitCaptions(this);
}

EditorProfile CodeEditorOptionsDialog::profile() const {
  EditorProfile result = profile_;
  // The combo's font replaces the whole font; its size is set below in every case.
  result.font = cmbFont_->currentFont();
  // The box shows whole points; a size it shows unchanged stays exactly
  // what it was (8.25 points, or 11 pixels, is not turned into 8 points).
  const QFont shown = pointSizedFont(profile_.font, logicalDpiY());
  if (spnFontSize_->value() == qRound(shown.pointSizeF()))
    result.font.setPointSizeF(shown.pointSizeF());
  else
    result.font.setPointSize(spnFontSize_->value());
  // The colour overrides and background come unchanged from profile_, as the colour buttons left
  // them.
  result.tabWidth = spnTabWidth_->value();
  result.indentWithTabs = chkIndentWithTabs_->isChecked();
  result.autoIndent = chkAutoIndent_->isChecked();
  result.showWhitespace = chkShowWhitespace_->isChecked();
  return result;
}

// Passes the style's current override (invalid when there is none) and its name to the colour
// request. A cancelled or invalid answer changes nothing; otherwise the answer replaces any
// earlier override for that name.
void CodeEditorOptionsDialog::chooseColour() {
  QListWidgetItem* item = lstStyles_->currentItem();
  if (!item) return;
  const auto colour = interaction().colour(profile_.colours.value(item->text()), item->text());
  if (!colour || !colour->isValid()) return;
  profile_.colours.insert(item->text(), *colour);
  showColours();
}

// Dropping the key lets applyStyles fall back to the language's colour for that style.
void CodeEditorOptionsDialog::useDefaultColour() {
  if (QListWidgetItem* item = lstStyles_->currentItem()) profile_.colours.remove(item->text());
  showColours();
}

// The background has no swatch in the list, so nothing needs repainting here.
void CodeEditorOptionsDialog::chooseBackground() {
  const auto colour = interaction().colour(profile_.background, QStringLiteral("Background"));
  if (colour && colour->isValid()) profile_.background = *colour;
}

// Looks up each row's override by the exact style name, which is how chooseColour stored it.
void CodeEditorOptionsDialog::showColours() {
  for (int i = 0; i < lstStyles_->count(); ++i) {
    QListWidgetItem* item = lstStyles_->item(i);
    item->setIcon(swatch(profile_.colours.value(item->text())));
  }
}

}  // namespace vxa
