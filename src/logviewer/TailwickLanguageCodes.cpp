#include "logviewer/TailwickLanguageCodes.h"

#include "shell/LanguageCodes.h"

namespace vxa::tailwick {
namespace {

// In the order the codes are tried. "ZHT" is the log viewer's second name
// for the locale the IDE calls "ZHH".
constexpr const char* kCodes[] = {
    "ARA", "ENX", "ENU", "ENG", "ENA", "ENC", "ENZ", "ENI", "DEU", "DES", "DEA", "DEL", "DEC",
    "ESP", "ESM", "ESN", "ESG", "ESC", "ESA", "ESD", "ESV", "ESO", "ESR", "ESS", "ESH", "ESI",
    "ESU", "FRA", "FRB", "FRC", "FRS", "FRL", "ITA", "ITS", "JPN", "NLD", "NLB", "NOR", "NON",
    "PTB", "PTG", "CHT", "ZHT", "CHS", "ZHI", "CSY", "DAN", "HUN", "KOR", "SVE", "ZHH",
};

}  // namespace

int lLCIDFromLanguageCode(const QString& strCode) {
  const QString code = strCode.toUpper();
  for (const char* known : kCodes) {
    if (code != QLatin1String(known)) continue;
    return vxa::lLCIDFromLanguageCode(code == QLatin1String("ZHT") ? QStringLiteral("ZHH") : code);
  }
  return 0;
}

}  // namespace vxa::tailwick
