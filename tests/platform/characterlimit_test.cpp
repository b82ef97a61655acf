// Length limits count and cut the characters a reader sees: an emoji, a
// flag, a letter with its accents is one character and is never cut apart.
#include "platform/characterlimit.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

const QString kGrin = QString::fromUtf8("\xF0\x9F\x98\x80");                  // one code point, two UTF-16 units
const QString kThumb = QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");  // with a skin tone
const QString kFlag = QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA");   // two regional letters
const QString kFamily = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
const QString kAccented = QStringLiteral("e\u0301");  // e and a combining acute
const QString kArabic = QString::fromUtf8("\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7");

TEST(CharacterLimit, CountsAndCutsWholeCharacters) {
  struct Case { QString text; int count; int limit; QString first; } cases[] = {
      {"", 0, 5, ""},
      {"ab", 2, 1, "a"},
      {kGrin, 1, 1, kGrin},
      {kGrin, 1, 0, ""},
      {QString(49, 'a') + kGrin, 50, 50, QString(49, 'a') + kGrin},
      {QString(50, 'a') + kGrin, 51, 50, QString(50, 'a')},
      {QString(49, 'a') + kThumb + "z", 51, 50, QString(49, 'a') + kThumb},
      {QString(49, 'a') + kFlag + kFlag, 51, 50, QString(49, 'a') + kFlag},
      {kFamily + kFamily, 2, 1, kFamily},
      {kAccented.repeated(3), 3, 2, kAccented.repeated(2)},
      {kArabic, 5, 3, kArabic.left(3)},
      {"a\r\nb", 3, 2, "a\r\n"},  // a line break is one character too
  };
  for (const Case& c : cases) {
    EXPECT_EQ(characterCount(c.text), c.count) << c.text.toStdString();
    EXPECT_EQ(firstCharacters(c.text, c.limit), c.first) << c.text.toStdString() << " / " << c.limit;
  }
}

// A limited box takes whole characters up to the limit, wherever they are
// typed or pasted, and keeps the text around the insertion.
TEST(CharacterLimit, ABoxTakesWholeCharactersUpToItsLimit) {
  QLineEdit box;
  limitCharacters(box, 5);
  box.setText(kGrin.repeated(7));
  EXPECT_EQ(box.text(), kGrin.repeated(5));

  box.setText("abcd");
  box.setCursorPosition(2);
  box.insert(kFlag.repeated(3));
  EXPECT_EQ(box.text(), "ab" + kFlag + "cd");
  EXPECT_EQ(box.cursorPosition(), 2 + kFlag.size());
  box.insert("x");  // full: nothing more goes in
  EXPECT_EQ(box.text(), "ab" + kFlag + "cd");

  box.setText("abc");
  box.end(false);
  box.insert(kThumb + kAccented + kGrin);
  EXPECT_EQ(box.text(), "abc" + kThumb + kAccented);
  // A selection replaced by something longer keeps what is outside it.
  box.setText("12345");
  box.setSelection(1, 2);
  box.insert(kGrin.repeated(4));
  EXPECT_EQ(box.text(), "1" + kGrin.repeated(2) + "45");
}

}  // namespace
