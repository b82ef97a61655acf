/*
 * Keeps the current language's locale id, its library path and the list of offered codes in one
 * shared state, which InitalizeLanguages fills. That function sets the id from the system locale
 * only while it is still 0. It then records the language's library if that file exists beside the
 * program, scans the program folder for library names and re-fonts every open top-level window.
 * SetProperFont maps a locale id through languageFontOf and remembers each control's earlier font
 * family in a widget property, so that family can be restored later.
 */
#include "shell/modLocalize.h"

#include "platform/errorstep.h"
#include "platform/forms.h"
#include "shell/DescribedStep.h"
#include "shell/LanguageCodes.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QWidget>

namespace vxa {
namespace {

#if defined(Q_OS_WIN)
const QString kLibraryExtension = QStringLiteral(".dll");
#elif defined(Q_OS_MACOS)
const QString kLibraryExtension = QStringLiteral(".dylib");
#else
const QString kLibraryExtension = QStringLiteral(".so");
#endif

struct LanguageState {
  // 0 means no language is chosen; InitalizeLanguages replaces only that value with the system
  // locale's id.
  int lcid = 0;
  QString library;
  QStringList available;
};

// The function-local static is built on first use, so the accessors return the defaults before any
// initialisation.
LanguageState& state() {
  static LanguageState s;
  return s;
}

QString exeName() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

const QString kWhere = QStringLiteral("Error in InitalizeLanguages: ");

}  // namespace

QString strLanguageNameFromCode(const QString& strCode) { return strLanguageName(lLCIDFromLanguageCode(strCode)); }

int currentLanguageLcid() { return state().lcid; }
void setCurrentLanguageLcid(int lLCID) { state().lcid = lLCID; }
QString loadedLanguageLibrary() { return state().library; }
QStringList availableLanguages() { return state().available; }

QString languageLibraryName(const QString& exe, const QString& code) {
  return exe + QLatin1Char('_') + code + kLibraryExtension;
}

QStringList languageCodesOfLibraries(const QStringList& fileNames, const QString& exe) {
  QStringList codes;
  const QString lead = exe + QLatin1Char('_');
  for (const QString& name : fileNames) {
    if (!name.endsWith(kLibraryExtension, Qt::CaseInsensitive) || !name.startsWith(lead, Qt::CaseInsensitive)) continue;
    // chopped drops the extension whatever its case, and right(3) keeps the code: "App_DEU.DLL"
    // gives "App_DEU", then "DEU".
    codes << name.chopped(kLibraryExtension.size()).right(3);
  }
  if (codes.isEmpty()) codes << QString();
  return codes;
}

void InitalizeLanguages() {
  LanguageState& s = state();
  runDescribedStep(kWhere, [&] {
    // A language set earlier through setCurrentLanguageLcid is kept on re-initialisation.
    if (s.lcid == 0) s.lcid = lcidOfLocale(QLocale::system());
  });
  // Only the library's presence counts, so "loading" it records its path;
  // the previous one is let go first, and at most one is held.
  s.library.clear();
  runDescribedStep(kWhere, [&] {
    // For example, a code "DEU" on Windows looks for "App_DEU.dll" in the program's folder when
    // the executable is "App".
    const QString path = appPath(languageLibraryName(exeName(), strLanguageCode(s.lcid)));
    if (QFileInfo(path).isFile()) s.library = path;
  });
  runDescribedStep(kWhere, [&] {
    // Unsorted keeps the folder's own order, which availableLanguages hands on.
    const QStringList files = QDir(programFolder()).entryList(QDir::Files, QDir::Unsorted);
    s.available = languageCodesOfLibraries(files, exeName());
  });
  for (QWidget* window : QApplication::topLevelWidgets()) SetProperFonts(window);
}

LanguageFont languageFontOf(int lLCID) {
  // Only four locale ids have a face of their own; any other id, 0 included, gets charset 1 and an
  // empty face, and SetProperFont leaves the face alone for those.
  switch (lLCID) {
    case 1041: return {128, QStringLiteral("\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF")};
    case 1042: return {129, QStringLiteral("\uAD74\uB9BC")};
    case 1028: return {136, QStringLiteral("\u65B0\u7D30\u660E\u9AD4")};
    case 2052: return {134, QStringLiteral("\u5B8B\u4F53")};
    default: return {1, QString()};
  }
}

void SetProperFont(QWidget* control, int lLCID) {
  if (!control) return;
  // An lLCID of 0, as SetProperFonts passes, falls back to the current language.
  const LanguageFont font = languageFontOf(lLCID ? lLCID : state().lcid);
  runSilently([&] { control->setProperty(kFontCharsetProperty, font.charset); });
  runSilently([&] {
    // A language without a face of its own leaves the control's face alone,
    // so a code view keeps its fixed-width font; a face set for an earlier
    // language is taken back.
    static constexpr char kOwnFace[] = "FontFaceBeforeLanguage";
    QFont f = control->font();
    const QVariant own = control->property(kOwnFace);
    if (font.face.isEmpty()) {
      if (!own.isValid()) return;
      f.setFamily(own.toString());
      control->setProperty(kOwnFace, QVariant());
    } else {
      // The property is written only once, so the family from before any language survives a
      // switch. For example, one faced language, then another, then a language without a face
      // restores the original family.
      if (!own.isValid()) control->setProperty(kOwnFace, f.family());
      f.setFamily(font.face);
    }
    control->setFont(f);
  });
}

void SetProperFonts(QWidget* form) {
  if (!form) return;
  // findChildren searches recursively, so controls inside nested containers are re-fonted too.
  for (QWidget* control : form->findChildren<QWidget*>()) SetProperFont(control, 0);
}

}  // namespace vxa
