#pragma once
// The editor language files (".lng" beside the executable): what a language
// colours and how it finds words, comments and strings. The format is
// described in resources/program/LNG-FORMAT.md; this is its one reader.
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace vxa {

// Colour and emphasis of one kind of text. An invalid colour means "not
// given": the editor's default text colour is used.
struct TextStyle {
  QColor color;
  bool bold = false;
  bool italic = false;
  bool operator==(const TextStyle&) const = default;
};

// A named set of words drawn in one style. Words made only of word
// characters are matched as whole words; an entry holding any other
// character ("<end>") is matched as literal text wherever a token starts.
struct WordSet {
  QString name;
  TextStyle style;
  QStringList words;
};

// The fixed kinds of text every language knows, in style-number order.
// Word sets follow them, in the order the file defines them.
enum class BaseStyle { Default, Comment, String, Number, Operator, Section, Tag, Attribute, Entity };
constexpr int kBaseStyleCount = 9;
// Scintilla keeps styles 32 and up for itself, so a language has room for
// this many word sets.
constexpr int kMaxWordSets = 32 - kBaseStyleCount;
QString baseStyleName(BaseStyle style);

struct LanguageDefinition {
  QString name;
  bool caseSensitive = false;
  // Characters that belong to words besides letters and digits.
  QString wordCharacters = QStringLiteral("_");
  QString lineComment;
  QString blockCommentStart;
  QString blockCommentEnd;
  // Each character opens a string that the same character closes; strings
  // end at the end of their line at the latest.
  QString stringDelimiters;
  QChar escape;  // null: strings have no escape character
  QString operators;
  bool numbers = true;
  // A line whose first non-blank character is "[" and that holds a "]"
  // later starts with a section header ("[Main]").
  bool sectionHeaders = false;
  // Tags, attributes and entities of XML instead of code tokens.
  bool markup = false;
  QColor background;  // invalid: white
  TextStyle baseStyles[kBaseStyleCount];
  QList<WordSet> wordSets;

  const TextStyle& style(BaseStyle which) const { return baseStyles[int(which)]; }
  // The index of the word set with this name (any case), or -1.
  int wordSetIndex(const QString& setName) const;
};

// A mistake in a language file, with the 1-based line where it was found.
class LanguageDefinitionError : public std::runtime_error {
public:
  LanguageDefinitionError(int line, const QString& message);
  int line() const { return line_; }
  const QString& message() const { return message_; }

private:
  int line_;
  QString message_;
};

// Parses the text of a language file; throws LanguageDefinitionError.
LanguageDefinition parseLanguageDefinition(const QString& text);

// Reads and parses a language file (UTF-8). A missing file raises
// vxa::RuntimeError 53, an unreadable one 75, a mistake in it 5 with a
// description naming the file and line, so the caller's error step reports
// it. A file that names no language is named after the file.
LanguageDefinition readLanguageFile(const QString& path);

}  // namespace vxa
