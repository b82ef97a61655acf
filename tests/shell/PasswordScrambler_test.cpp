/*
 * Checks that strScramble and strUnscramble undo each other for many texts and keys, with and
 * without the four padding characters, and pins the unpadded output so stored values keep reading
 * back. It also checks that the settings come from their settings key, that an unusable modulus
 * keeps its default, and that changed settings change the output only until the key is deleted.
 */
#include "shell/PasswordScrambler.h"
#include "shell/RegistryAPI.h"

#include <gtest/gtest.h>

using namespace vxa;

namespace {

// Latin-1 turns each hex byte into one character of the same code, matching the pinned forms
// below.
QString fromHex(const char* hex) { return QString::fromLatin1(QByteArray::fromHex(hex)); }

TEST(PasswordScrambler, UnscrambleUndoesScrambleForAnyKey) {
  // Covers the empty text, NUL, bytes above 0x7F and a text of 300 characters.
  const QString texts[] = {"", "a", "ab", "abc", "secret", "Passw0rd!", QString::fromLatin1("\x00\xff\x7f\x80 caf\xe9", 9),
                           QString(300, 'q')};
  const qint32 keys[] = {1, 251, 1000003, 2147483647};
  for (const QString& text : texts) {
    for (qint32 key : keys) {
      for (bool pad : {false, true}) {
        QString scrambled = strScramble(text, key, pad);
        EXPECT_EQ(scrambled.size(), text.size() + (pad ? 4 : 0));
        EXPECT_EQ(strUnscramble(scrambled, key, pad), text) << text.toStdString() << " key " << key << " pad " << pad;
      }
    }
  }
}

TEST(PasswordScrambler, OlderFormIsFixedUnlessPadded) {
  const qint32 key = scramblerSettings().keyNumber;
  EXPECT_EQ(strScramble("", key, false), "");
  EXPECT_EQ(strScramble("a", key, false), "a");  // no pass has a position to work on
  // Values stored by earlier versions must keep reading back: pin the form.
  EXPECT_EQ(strScramble("ab", key, false), fromHex("eb55"));
  EXPECT_EQ(strUnscramble(fromHex("fd60aaa0dc11"), key, false), "secret");
  EXPECT_EQ(strUnscramble(fromHex("6018de08f2f39c77c2"), key, false), "Passw0rd!");
  EXPECT_EQ(strScramble("secret", key, false), strScramble("secret", key, false));
  // Padded output differs from call to call, so only unpadded output can be pinned.
  EXPECT_NE(strScramble("secret", key, true), strScramble("secret", key, true));
}

TEST(PasswordScrambler, SettingsComeFromTheirKeyWithDefaults) {
  ScramblerSettings defaults;
  // The defaults hold only while no settings key exists, so this test expects the key to be absent
  // at its start.
  EXPECT_EQ(scramblerSettings().keyNumber, 1000003);
  EXPECT_EQ(scramblerSettings().moduli, defaults.moduli);
  const QString scrambled = strScramble("secret", 1000003, false);

  CreateRegKey(HKEY_LOCAL_MACHINE, kScramblerSettingsKey);
  SetRegValue(HKEY_LOCAL_MACHINE, kScramblerSettingsKey, "Modulus1", 4, 0);  // unusable: default stays
  SetRegValue(HKEY_LOCAL_MACHINE, kScramblerSettingsKey, "Addend2", 4, 17);
  SetRegValue(HKEY_LOCAL_MACHINE, kScramblerSettingsKey, "KeyNumber", 4, 77);
  ScramblerSettings s = scramblerSettings();
  EXPECT_EQ(s.moduli[0], defaults.moduli[0]);
  // Addend2 lands at index 1 of addends.
  EXPECT_EQ(s.addends[1], 17);
  EXPECT_EQ(s.keyNumber, 77);
  EXPECT_NE(strScramble("secret", 1000003, false), scrambled);
  DeleteRegKeyTree(HKEY_LOCAL_MACHINE, kScramblerSettingsKey);
  // The settings are looked up again for each scramble: once the key is gone, the old output
  // returns.
  EXPECT_EQ(strScramble("secret", 1000003, false), scrambled);
}

}  // namespace
