#pragma once
// The user-interface language: which language libraries lie beside the
// executable, which of them is the current one, and the fonts that suit a
// language's script. A library only marks a language as offered; nothing is
// read from it, so a language choice changes fonts only and lasts as long as
// the process.
#include <QString>
#include <QStringList>

class QWidget;

namespace vxa {

// The display name of a code: strLanguageName of its locale id.
QString strLanguageNameFromCode(const QString& strCode);

// The locale id of the current language; 0 until the first initialisation.
int currentLanguageLcid();
void setCurrentLanguageLcid(int lLCID);
// The library of the current language, "" when none is loaded.
QString loadedLanguageLibrary();
// The codes of the libraries found, in the folder's own order; a single
// empty element when there is none (empty before the first initialisation).
QStringList availableLanguages();

// The library file of a language: the executable's name, "_", the code and
// the platform's library extension ("VXAStudioQuindle_DEU.so").
QString languageLibraryName(const QString& exeName, const QString& code);
// The codes of the library files among a folder's file names, in their
// order: names that begin with exeName + "_" and end in the library
// extension (both without regard to case); the code is the three characters
// before the extension. A single empty element when none qualifies.
QStringList languageCodesOfLibraries(const QStringList& fileNames, const QString& exeName);

// Sets the current language (the user's default when none is set yet),
// loads its library, lists the libraries of the program folder and re-fonts
// every open window.
void InitalizeLanguages();

// The character set and face that suit a language's script.
struct LanguageFont {
  int charset = 1;
  QString face;
  bool operator==(const LanguageFont&) const = default;
};
LanguageFont languageFontOf(int lLCID);
// Name of the widget property that keeps a control's character set: Qt picks
// glyphs by itself, but callers and tests read which script it is set up for.
inline constexpr char kFontCharsetProperty[] = "FontCharset";
// Gives one control the font of a language; 0 means the current language.
void SetProperFont(QWidget* control, int lLCID);
// Gives every control of a window the font of the current language.
void SetProperFonts(QWidget* form);

}  // namespace vxa
