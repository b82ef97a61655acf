/*
 * Translates between three-letter language codes, locale ids and display names through a single
 * table. Each lookup walks kLanguages from the top, so where two rows share a value the first one
 * wins. ESP and ESN both name es_ES, so lcidOfLocale answers 1034 for Spanish (Spain).
 */
#include "shell/LanguageCodes.h"

#include <QLocale>
#include <cmath>

namespace vxa {
namespace {

struct LanguageRow {
  const char* code;
  int lcid;
  // The locale whose language and territory name the entry; empty for the
  // server's own TDD/TTY English, which no locale describes.
  const char* locale;
};

// The only row with an empty locale: strLanguageName answers it before reaching the table, and
// lcidOfLocale skips it.
constexpr int kTddTtyEnglish = 33801;

constexpr LanguageRow kLanguages[] = {
    {"ARA", 1025, "ar_SA"},  {"CAT", 1027, "ca_ES"},  {"ENX", kTddTtyEnglish, ""}, {"ENU", 1033, "en_US"},
    {"ENG", 2057, "en_GB"},  {"ENA", 3081, "en_AU"},  {"ENC", 4105, "en_CA"},  {"ENZ", 5129, "en_NZ"},
    {"ENI", 6153, "en_IE"},  {"DEU", 1031, "de_DE"},  {"DES", 2055, "de_CH"},  {"DEA", 3079, "de_AT"},
    {"DEL", 4103, "de_LU"},  {"DEC", 5127, "de_LI"},  {"ESP", 1034, "es_ES"},  {"ESM", 2058, "es_MX"},
    {"ESN", 3082, "es_ES"},  {"ESG", 4106, "es_GT"},  {"ESC", 5130, "es_CR"},  {"ESA", 6154, "es_PA"},
    {"ESD", 7178, "es_DO"},  {"ESV", 8202, "es_VE"},  {"ESO", 9226, "es_CO"},  {"ESR", 10250, "es_PE"},
    {"ESS", 11274, "es_AR"}, {"ESH", 18442, "es_HN"}, {"ESI", 19466, "es_NI"}, {"ESU", 20490, "es_PR"},
    {"FRA", 1036, "fr_FR"},  {"FRB", 2060, "fr_BE"},  {"FRC", 3084, "fr_CA"},  {"FRS", 4108, "fr_CH"},
    {"FRL", 5132, "fr_LU"},  {"HEB", 1037, "he_IL"},  {"ITA", 1040, "it_IT"},  {"ITS", 2064, "it_CH"},
    {"JPN", 1041, "ja_JP"},  {"NLD", 1043, "nl_NL"},  {"NLB", 2067, "nl_BE"},  {"NOR", 1044, "nb_NO"},
    {"NON", 2068, "nn_NO"},  {"PTB", 1046, "pt_BR"},  {"PTG", 2070, "pt_PT"},  {"CHT", 1028, "zh_TW"},
    {"CHS", 2052, "zh_CN"},  {"ZHI", 4100, "zh_SG"},  {"CSY", 1029, "cs_CZ"},  {"DAN", 1030, "da_DK"},
    {"HUN", 1038, "hu_HU"},  {"KOR", 1042, "ko_KR"},  {"RUS", 1049, "ru_RU"},  {"SVE", 1053, "sv_SE"},
    {"ZHH", 3076, "zh_HK"},  {"ELL", 1032, "el_GR"},  {"PLK", 1045, "pl_PL"},  {"TRK", 1055, "tr_TR"},
    {"FIN", 1035, "fi_FI"},
};

// Linear scan; returns the first row with the id, or nullptr when none has it.
const LanguageRow* rowOfLcid(int lLCID) {
  for (const LanguageRow& row : kLanguages)
    if (row.lcid == lLCID) return &row;
  return nullptr;
}

}  // namespace

int lLCIDFromLanguageCode(const QString& strCode) {
  // Only upper-cased, never trimmed: "enu" gives 1033, while "ENU " matches no row and gives 0.
  const QString code = strCode.toUpper();
  for (const LanguageRow& row : kLanguages)
    if (code == QLatin1String(row.code)) return row.lcid;
  return 0;
}

QString strLanguageCode(int lLCID) {
  const LanguageRow* row = rowOfLcid(lLCID);
  return row ? QString::fromLatin1(row->code) : QStringLiteral("ERR");
}

QString strLanguageName(int lLCID) {
  if (lLCID == kTddTtyEnglish) return QStringLiteral("English (TDD/TTY)");
  // No row holds 0, so this check must come before the table lookup, which would answer "(error)".
  if (lLCID == 0) return QStringLiteral("Language Neutral");
  const LanguageRow* row = rowOfLcid(lLCID);
  if (!row) return QStringLiteral("(error)");
  // The name uses the locale's English language and territory names: "en_GB" gives "English
  // (United Kingdom)".
  const QLocale locale(QString::fromLatin1(row->locale));
  return QLocale::languageToString(locale.language()) + QStringLiteral(" (") +
         QLocale::territoryToString(locale.territory()) + QLatin1Char(')');
}

int lcidOfLocale(const QLocale& locale) {
  const LanguageRow* sameLanguage = nullptr;
  for (const LanguageRow& row : kLanguages) {
    // An empty locale string would build a default QLocale and could match wrongly, so the TDD/TTY
    // row is skipped.
    if (!*row.locale) continue;
    const QLocale candidate(QString::fromLatin1(row.locale));
    if (candidate.language() != locale.language()) continue;
    // An exact language and territory match returns at once; otherwise the first row of the same
    // language is kept. en_IN gives 1033 (ENU, the first English row with a locale) and de_BE
    // gives 1031 (DEU). A language the table lacks gives 1033.
    if (candidate.territory() == locale.territory()) return row.lcid;
    if (!sameLanguage) sameLanguage = &row;
  }
  return sameLanguage ? sameLanguage->lcid : 1033;
}

QString strLanguageCodeOfTag(const QString& strTag) {
  bool numeric = false;
  // The tag may carry blanks and a fraction: " 1033.4 " trims and parses to 1033.4, rounds to 1033
  // and yields "ENU".
  const double value = strTag.trimmed().toDouble(&numeric);
  // Non-numbers, NaN, infinities and magnitudes over 1e9 give "" before the cast, so the value
  // always fits in an int.
  if (!numeric || !std::isfinite(value) || std::abs(value) > 1e9) return QString();
  const int lcid = int(std::nearbyint(value));
  // Checking the row first means an unknown id gives "" here rather than strLanguageCode's "ERR".
  return rowOfLcid(lcid) ? strLanguageCode(lcid) : QString();
}

}  // namespace vxa
