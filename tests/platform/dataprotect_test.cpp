/*
 * Checks that protectText output is recognised by isProtected and that unprotectText reads it
 * back, for empty, short, long and non-ASCII secrets. The key is expected as a 32-byte owner-only
 * file in the store folder. The second test expects std::nullopt for an altered character, a
 * truncated value, a bare prefix, a non-base64 body, an unprefixed value, and for a value read
 * after the key file's bytes have been replaced.
 */
#include "platform/dataprotect.h"
#include "platform/fso.h"
#include "settings_folder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

class DataProtect : public testing::Test {
protected:
  QTemporaryDir dir;
  // Each test points the store folder at a subfolder of its own temporary directory, so the key
  // file is made there and removed with it.
  test::ScopedStoreFolder folder{dir.path() + "/quarnel"};
};

TEST_F(DataProtect, RoundTripsThroughAPrivateKey) {
  const QString secrets[] = {"", "p", "correct horse battery staple", QString::fromUtf8("pässwörd ✓"), QString(3000, 'z')};
  for (const QString& secret : secrets) {
    QString stored = protectText(secret);
    EXPECT_TRUE(isProtected(stored));
    // Only secrets longer than eight characters are searched for, since a one-letter secret such
    // as "p" could turn up in the encoded text by chance.
    if (secret.size() > 8) EXPECT_FALSE(stored.contains(secret));  // not in the clear
    EXPECT_EQ(unprotectText(stored), secret);
  }
  EXPECT_NE(protectText("same"), protectText("same"));  // a fresh nonce each time
  EXPECT_EQ(dataProtectionKeyPath(), dir.path() + "/quarnel/dataprotect.key");
  EXPECT_EQ(test::fileMode(dataProtectionKeyPath()), 0600);
  EXPECT_EQ(fso::fileSize(dataProtectionKeyPath()), 32);
}

TEST_F(DataProtect, RejectsChangedForeignOrOlderForms) {
  const QString stored = protectText("secret");
  QString flipped = stored;
  // One character past the middle is swapped to 'B' if it was 'A' and to 'A' otherwise, so the
  // changed value differs from the stored one in exactly that place.
  qsizetype middle = stored.size() / 2 + 3;
  flipped[middle] = flipped[middle] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
  const QString rejected[] = {flipped, stored.left(stored.size() - 4), "vxadp1:", "vxadp1:not*base64",
                              "an older scrambled value"};
  for (const QString& text : rejected) EXPECT_EQ(unprotectText(text), std::nullopt) << text.toStdString();
  EXPECT_FALSE(isProtected("an older scrambled value"));

  // Another user's (or machine's) key cannot read it.
  fso::writeAllBytes(dataProtectionKeyPath(), QByteArray(32, '\x5a'));
  // The key file now holds 32 different bytes, so the value protected under the earlier key must
  // no longer be readable.
  EXPECT_EQ(unprotectText(stored), std::nullopt);
}

}  // namespace
