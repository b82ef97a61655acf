#include "shell/PasswordScrambler.h"

#include "shell/RegistryAPI.h"

#include <QRandomGenerator>

namespace vxa {
namespace {

using Codes = QByteArray;  // index 0 holds the text's first character

qint32 positiveSetting(const QString& name, qint32 fallback) {
  qint32 value = GetRegValue(HKEY_LOCAL_MACHINE, kScramblerSettingsKey, name, 4, fallback).toInt();
  return value > 0 ? value : fallback;
}

std::array<int, 4> multipliers(qint32 key) {
  ScramblerSettings settings = scramblerSettings();
  std::array<int, 4> m{};
  for (int pass = 0; pass < 4; ++pass) {
    qint64 modulus = settings.moduli[static_cast<size_t>(pass)];
    m[static_cast<size_t>(pass)] = static_cast<int>(((key % modulus) + modulus) % modulus + settings.addends[static_cast<size_t>(pass)]);
  }
  return m;
}

// One step at 1-based position i: the code there is mixed with its neighbours
// at i+p and i+q as they stand now.
void step(Codes& c, qsizetype i, int p, int q, int multiplier) {
  auto at = [&](qsizetype pos) -> unsigned char { return static_cast<unsigned char>(c[pos - 1]); };
  c[i - 1] = static_cast<char>(at(i) ^ ((multiplier * at(i + p)) & 0xFF) ^ at(i + q));
}

}  // namespace

ScramblerSettings scramblerSettings() {
  ScramblerSettings defaults;
  ScramblerSettings s;
  s.keyNumber = positiveSetting(QStringLiteral("KeyNumber"), defaults.keyNumber);
  for (size_t pass = 0; pass < 4; ++pass) {
    QString n = QString::number(pass + 1);
    s.moduli[pass] = positiveSetting(QStringLiteral("Modulus") + n, defaults.moduli[pass]);
    s.addends[pass] = positiveSetting(QStringLiteral("Addend") + n, defaults.addends[pass]);
  }
  return s;
}

QString strScramble(const QString& strText, qint32 lKey, bool bPad) {
  QString text = strText;
  if (bPad) {
    QString pad;
    for (int i = 0; i < 4; ++i) pad += QChar(static_cast<char16_t>(QRandomGenerator::global()->bounded(256)));
    text = pad.left(2) + text + pad.mid(2);
  }
  Codes c = text.toLatin1();
  const qsizetype n = c.size();
  const auto m = multipliers(lKey);
  for (qsizetype i = 2; i <= n; ++i) step(c, i, -1, -1, m[0]);
  for (qsizetype i = n - 1; i >= 1; --i) step(c, i, +1, +1, m[1]);
  for (qsizetype i = 3; i <= n; ++i) step(c, i, -1, -2, m[2]);
  for (qsizetype i = n - 2; i >= 1; --i) step(c, i, +1, +2, m[3]);
  return QString::fromLatin1(c);
}

QString strUnscramble(const QString& strText, qint32 lKey, bool bPad) {
  Codes c = strText.toLatin1();
  const qsizetype n = c.size();
  const auto m = multipliers(lKey);
  // Each pass undone in reverse order, walking the other way, so every step
  // sees the neighbours exactly as the forward step saw them.
  for (qsizetype i = 1; i <= n - 2; ++i) step(c, i, +1, +2, m[3]);
  for (qsizetype i = n; i >= 3; --i) step(c, i, -1, -2, m[2]);
  for (qsizetype i = 1; i <= n - 1; ++i) step(c, i, +1, +1, m[1]);
  for (qsizetype i = n; i >= 2; --i) step(c, i, -1, -1, m[0]);
  QString text = QString::fromLatin1(c);
  return bPad ? text.mid(2, text.size() - 4) : text;
}

}  // namespace vxa
