#pragma once
// The reversible scrambler of the older stored-password form. Passwords are
// now stored protected (dataprotect); a stored value in the older form is
// still read back with strUnscramble. This is a keyed shuffle of character
// codes, not encryption.
//
// Its key number and the modulus and addend of each of its four passes are
// settings: type-4 values of kScramblerSettingsKey ("KeyNumber", "Modulus1"
// to "Modulus4", "Addend1" to "Addend4"), each falling back to its built-in
// default when missing or not positive.
#include <QString>
#include <array>

namespace vxa {

inline const QString kScramblerSettingsKey = QStringLiteral("Software\\Quarnel Systems\\Kestrune\\Scrambler");

struct ScramblerSettings {
  qint32 keyNumber = 1000003;
  std::array<qint32, 4> moduli{251, 241, 239, 233};
  std::array<qint32, 4> addends{3, 5, 7, 11};
};

// The settings as stored, with the defaults above for what is not.
ScramblerSettings scramblerSettings();

// Texts are taken as Latin-1 codes (0 to 255), one per character. bPad drops
// the four padding characters that scrambling with padding added.
QString strUnscramble(const QString& strText, qint32 lKey, bool bPad);
// The forward transformation: it defines the older form. Nothing in the
// programs writes that form any more; tests use this to make values to read.
QString strScramble(const QString& strText, qint32 lKey, bool bPad);

}  // namespace vxa
