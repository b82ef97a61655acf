#pragma once
// The About window of both programs: the product name as caption, the
// program's version, and a "Change Language" link that offers the languages
// whose libraries lie beside the executable. It is built once per run, at
// its first show; OK only hides it.
#include <QDialog>
#include <QList>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace vxa {

// How a program turns a language code into its locale id (each program has
// its own code table).
using LcidOfCode = std::function<int(const QString& code)>;

// " major.minor Build revision" from a version text: "3.00.0005" gives
// " 3.0 Build 5". Missing numbers count as 0.
QString aboutVersionText(const QString& version);

class frmAbout : public QDialog {
  Q_OBJECT
public:
  frmAbout(const QString& caption, LcidOfCode lcidOfCode);

  QLabel* lblVersion() const { return lblVersion_; }
  QLabel* lblChangeLanguage() const { return lblChangeLanguage_; }
  const QList<QAction*>& mnuLanguageList() const { return mnuLanguageList_; }

  // Makes the item's language the current one and re-fonts every window.
  void mnuLanguageList_Click(int index);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void formLoad();
  QAction* addLanguageItem(const QString& caption, int lcid);

  LcidOfCode lcidOfCode_;
  QLabel* lblVersion_;
  QLabel* lblChangeLanguage_;
  QPushButton* cmdOK_;
  QMenu* mnuSelectLanguage_;
  QList<QAction*> mnuLanguageList_;
};

// Shows the one About window of this run modally, creating it on first use.
void showAboutWindow(const QString& caption, const LcidOfCode& lcidOfCode);
// The About window of this run, or nullptr before its first show.
frmAbout* aboutWindow();
// Discards it, so the next show builds it again (tests).
void unloadAboutWindow();

}  // namespace vxa
