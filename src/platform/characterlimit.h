#pragma once
// Length limits on text the user types count the characters a reader sees
// (grapheme clusters: a letter with its accents, an emoji with its
// modifiers, a flag) and cut only between them, so a limit never leaves
// half a character behind to be stored as "?".
#include <QString>
#include <QStringView>

class QLineEdit;

namespace vxa {

// The number of characters a reader sees in text.
int characterCount(QStringView text);
// The longest start of text that holds at most limit characters.
QString firstCharacters(const QString& text, int limit);
// Limits a one-line box to limit characters, as a maximum length would:
// what is typed or pasted past the limit is left out, whole characters at a
// time, and the text around the insertion stays.
void limitCharacters(QLineEdit& box, int limit);

}  // namespace vxa
