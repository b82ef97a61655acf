#pragma once
// The three-letter language codes of the server ("ENU", "DEU"), the locale
// ids that stand for them and their display names. The phrase-language menu
// names its items by them and keeps the locale id in each item's Tag.
#include <QString>

class QLocale;

namespace vxa {

// The phrase language a new installation, a setting that holds no code and
// a tester with nothing loaded take.
inline const QString kDefaultPhraseLanguage = QStringLiteral("ENU");

// The locale id of a code, looked up upper-cased; 0 for a code the table
// does not hold (no trimming: " ENU" is unknown).
int lLCIDFromLanguageCode(const QString& strCode);
// The code of a locale id; "ERR" for an id the table does not hold.
QString strLanguageCode(int lLCID);
// The display name of a locale id ("English (United States)"); "(error)"
// for an id the table does not hold; id 0 is the neutral language.
QString strLanguageName(int lLCID);
// The locale id the table gives a locale: the row of its language and
// territory, else the first row of its language, else English (US).
int lcidOfLocale(const QLocale& locale);

// The code a menu item's Tag stands for: the Tag's numeric value, rounded,
// as locale id. "" when the Tag is no known locale id.
QString strLanguageCodeOfTag(const QString& strTag);

}  // namespace vxa
