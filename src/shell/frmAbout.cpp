#include "shell/frmAbout.h"

#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "platform/lazywindow.h"
#include "shell/DescribedStep.h"
#include "shell/ProgramVersion.h"
#include "shell/modLocalize.h"
#include "shell/Command.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

namespace vxa {
namespace {

ProcedureName where(const char* procedure) {
  return {QString::fromLatin1(procedure), QStringLiteral("Form"), QStringLiteral("frmAbout")};
}

LazyWindow<frmAbout> instance;

QLabel* placedLabel(QWidget* parent, const char* name, const QString& text, const TwipsRect& at) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  setGeometryTwips(label, at);
  return label;
}

}  // namespace

QString aboutVersionText(const QString& version) {
  const QStringList parts = version.split(u'.');
  const auto number = [&](int i) { return QString::number(parts.value(i).toInt()); };
  return QLatin1Char(' ') + number(0) + QLatin1Char('.') + number(1) + QStringLiteral(" Build ") + number(2);
}

frmAbout::frmAbout(const QString& caption, LcidOfCode lcidOfCode) : lcidOfCode_(std::move(lcidOfCode)) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(caption);
  setAccessibleName(caption);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(twipsToPixels(6090), twipsToPixels(3285));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);

  QLabel* title = placedLabel(this, "lblVersionTitle", QStringLiteral("Version:"), {3240, 300, 975, 195});
  title->setProperty("Index", 1);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  lblVersion_ = placedLabel(this, "lblVersion", QStringLiteral(" "), {4260, 300, 1755, 255});
  lblVersion_->setAccessibleName(QStringLiteral("Version"));
  title->setBuddy(lblVersion_);

  lblChangeLanguage_ = placedLabel(this, "lblChangeLanguage", QStringLiteral("Change Language"), {180, 1860, 2895, 195});
  lblChangeLanguage_->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
  lblChangeLanguage_->setCursor(Qt::PointingHandCursor);
  lblChangeLanguage_->setFocusPolicy(Qt::StrongFocus);
  lblChangeLanguage_->setAccessibleName(QStringLiteral("Change Language"));
  lblChangeLanguage_->installEventFilter(this);

  cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setAccessibleName(QStringLiteral("OK"));
  cmdOK_->setDefault(true);
  setGeometryTwips(cmdOK_, {4680, 2760, 1275, 375});
  connectCommand(*cmdOK_, where("cmdOK_Click"), [this] { hide(); }, nullptr, this);

  mnuSelectLanguage_ = new QMenu(QStringLiteral("Select Language"), this);
  mnuSelectLanguage_->setObjectName(QStringLiteral("mnuSelectLanguage"));
  formLoad();
}

void frmAbout::formLoad() {
  const QString where = QStringLiteral("Error in FormLoad routine:");
  runDescribedStep(where, [&] { lblVersion_->setText(aboutVersionText(programVersion())); });
  runDescribedStep(where, [&] { InitalizeLanguages(); });
  runDescribedStep(where, [&] {
    const QStringList codes = availableLanguages();
    if (codes.isEmpty() || (codes.size() == 1 && codes.first().isEmpty())) {
      addLanguageItem(QStringLiteral("no languages loaded"), 1033);
      return;
    }
    for (const QString& code : codes) addLanguageItem(strLanguageNameFromCode(code), lcidOfCode_(code));
  });
}

QAction* frmAbout::addLanguageItem(const QString& caption, int lcid) {
  const int index = mnuLanguageList_.size();
  QAction* item = mnuSelectLanguage_->addAction(caption);
  item->setObjectName(QStringLiteral("mnuLanguageList"));
  item->setProperty("Index", index);
  item->setProperty("Tag", QString::number(lcid));
  connectCommand(*item, where("mnuLanguageList_Click"), [this, index] { mnuLanguageList_Click(index); }, nullptr, this);
  mnuLanguageList_ << item;
  return item;
}

void frmAbout::mnuLanguageList_Click(int index) {
  QAction* item = mnuLanguageList_.value(index);
  if (!item) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  runSilently([&] { setCurrentLanguageLcid(item->property("Tag").toString().toInt()); });
  // Re-fonts every open window for the new language.
  runSilently([] { InitalizeLanguages(); });
  runSilently([] {
    for (QWidget* window : QApplication::topLevelWidgets())
      for (QWidget* control : window->findChildren<QWidget*>()) control->update();
  });
  QApplication::restoreOverrideCursor();
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblChangeLanguage_) {
    const bool click = event->type() == QEvent::MouseButtonRelease;
    const bool key = event->type() == QEvent::KeyPress &&
                     (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space ||
                      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return);
    if (click || key) {
      mnuSelectLanguage_->popup(QCursor::pos());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void showAboutWindow(const QString& caption, const LcidOfCode& lcidOfCode) {
  interaction().showModal(&instance.get(caption, lcidOfCode));
}

frmAbout* aboutWindow() { return instance.peek(); }

void unloadAboutWindow() { instance.unload(); }

}  // namespace vxa
