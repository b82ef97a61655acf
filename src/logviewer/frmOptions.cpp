#include "logviewer/frmOptions.h"

#include "logviewer/OutputPane.h"
#include "logviewer/TailwickSettings.h"
#include "logviewer/frmSSHDebug.h"
#include "platform/errorstep.h"
#include "platform/interaction.h"
#include "shell/Command.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace vxa::tailwick {
namespace {

ProcedureName where(const char* procedure) {
  return {QString::fromLatin1(procedure), QStringLiteral("Form"), QStringLiteral("frmOptions")};
}

void paintSwatch(QFrame* swatch, int colorRef) {
  QPalette colours = swatch->palette();
  colours.setColor(QPalette::Window, colorFromRef(colorRef));
  swatch->setPalette(colours);
}

}  // namespace

frmOptions::frmOptions(frmSSHDebug& mainWindow) : QDialog(&mainWindow), main_(mainWindow) {
  setObjectName(QStringLiteral("frmOptions"));
  setWindowTitle(QStringLiteral("Tailwick Options"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  setModal(false);

  auto* grid = new QGridLayout(this);
  auto row = [&](int at, const char* caption, const char* swatchName, const char* buttonName,
                 QFrame** swatch, QPushButton** button) {
    auto* label = new QLabel(QString::fromLatin1(caption), this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    *swatch = new QFrame(this);
    (*swatch)->setObjectName(QString::fromLatin1(swatchName));
    (*swatch)->setAccessibleName(label->text());
    (*swatch)->setFrameShape(QFrame::Box);
    (*swatch)->setAutoFillBackground(true);
    (*swatch)->setFixedSize(40, 20);
    *button = new QPushButton(QStringLiteral("Select"), this);
    (*button)->setObjectName(QString::fromLatin1(buttonName));
    (*button)->setAccessibleName(QStringLiteral("Select ") + label->text());
    label->setBuddy(*button);
    grid->addWidget(label, at, 0);
    grid->addWidget(*swatch, at, 1);
    grid->addWidget(*button, at, 2);
  };
  row(0, "Default background color:", "colorBackground", "cmdSetBackgroundColor", &colorBackground_,
      &cmdSetBackgroundColor_);
  row(1, "Default text color:", "colorText", "cmdSetForegroundColor", &colorText_, &cmdSetForegroundColor_);
  row(2, "Default highlighted text color:", "colorHighlightedText", "cmdSetHighlightedTextColor",
      &colorHighlightedText_, &cmdSetHighlightedTextColor_);
  cmdClose_ = new QPushButton(QStringLiteral("&Close"), this);
  cmdClose_->setObjectName(QStringLiteral("cmdClose"));
  grid->addWidget(cmdClose_, 3, 2);

  connectCommand(*cmdSetBackgroundColor_, where("cmdSetBackgroundColor_Click"),
                 [this] { cmdSetBackgroundColor_Click(); }, nullptr, this);
  connectCommand(*cmdSetForegroundColor_, where("cmdSetForegroundColor_Click"),
                 [this] { cmdSetForegroundColor_Click(); }, nullptr, this);
  connectCommand(*cmdSetHighlightedTextColor_, where("cmdSetHighlightedTextColor_Click"),
                 [this] { cmdSetHighlightedTextColor_Click(); }, nullptr, this);
  connectCommand(*cmdClose_, where("cmdClose_Click"), [this] { cmdClose_Click(); }, nullptr, this);
}

void frmOptions::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Form_Load();
}

void frmOptions::Form_Load() {
  runStep(where("Form_Load"), [&] {
    paintSwatch(colorBackground_, main_.lBackColor);
    paintSwatch(colorText_, main_.lForeColor);
    paintSwatch(colorHighlightedText_, main_.lHighlightColor);
  });
}

bool frmOptions::chooseColour(int* colorRef) {
  // The dialog starts from no particular colour.
  const std::optional<QColor> chosen = interaction().colour(QColor(), QStringLiteral("Select Color"));
  if (!chosen) return false;
  *colorRef = colorRefFromColor(*chosen);
  return true;
}

void frmOptions::cmdSetBackgroundColor_Click() {
  runStep(where("cmdSetBackgroundColor_Click"), [&] {
    if (!chooseColour(&main_.lBackColor)) return;
    paintSwatch(colorBackground_, main_.lBackColor);
    main_.txtOutput()->setBackground(colorFromRef(main_.lBackColor));
  });
}

void frmOptions::cmdSetForegroundColor_Click() {
  runStep(where("cmdSetForegroundColor_Click"), [&] {
    if (chooseColour(&main_.lForeColor)) paintSwatch(colorText_, main_.lForeColor);
  });
}

void frmOptions::cmdSetHighlightedTextColor_Click() {
  runStep(where("cmdSetHighlightedTextColor_Click"), [&] {
    if (chooseColour(&main_.lHighlightColor)) paintSwatch(colorHighlightedText_, main_.lHighlightColor);
  });
}

void frmOptions::cmdClose_Click() { close(); }

}  // namespace vxa::tailwick
