/*
 * Reads a language file line by line into a LanguageDefinition. Lines split on any of CR LF, CR or
 * LF, a byte-order mark is dropped from the first, and blank lines and lines starting with ";" are
 * skipped. A bracketed header picks the section, and the section decides which handler gets the
 * following lines: Key = Value pairs for [Language] and [Styles], word lists and a Style line for
 * each [Words name]. Any mistake throws LanguageDefinitionError with its 1-based line.
 * readLanguageFile turns that error into a RuntimeError that names the file and the line.
 */
#include "platform/languagedef.h"

#include "platform/errorstep.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace vxa {

namespace {

// Indexed by BaseStyle's value, so the order must match the enum. [Styles] keys are matched
// against these names in any case.
const QString kBaseStyleNames[kBaseStyleCount] = {
    QStringLiteral("Default"), QStringLiteral("Comment"), QStringLiteral("String"),
    QStringLiteral("Number"),  QStringLiteral("Operator"), QStringLiteral("Section"),
    QStringLiteral("Tag"),     QStringLiteral("Attribute"), QStringLiteral("Entity")};

// Takes four spellings for each answer, in any case. Anything else, the empty value included,
// clears *ok and returns false; the caller then reports "must be yes or no".
bool parseBool(const QString& value, bool* ok) {
  const QString v = value.toLower();
  *ok = true;
  if (v == "yes" || v == "true" || v == "on" || v == "1") return true;
  if (v == "no" || v == "false" || v == "off" || v == "0") return false;
  *ok = false;
  return false;
}

// The characters of a value with blanks dropped: "{ } ( )" and "{}()" mean
// the same.
QString characters(const QString& value) {
  QString result;
  for (QChar c : value)
    if (!c.isSpace()) result += c;
  return result;
}

// Words may come in any order, and a later word overrides an earlier one: "#FF0000 bold normal"
// ends red and not bold. An empty value gives the default style with an invalid colour. "#F00" is
// refused because six hex digits are required.
TextStyle parseStyle(const QString& value, int line) {
  TextStyle style;
  const QStringList parts = value.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  for (const QString& part : parts) {
    const QString word = part.toLower();
    if (part.startsWith('#')) {
      static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
      if (!hex.match(part).hasMatch())
        throw LanguageDefinitionError(line, QStringLiteral("colour \"%1\" is not #RRGGBB").arg(part));
      style.color = QColor(part);
    } else if (word == "bold") {
      style.bold = true;
    } else if (word == "italic") {
      style.italic = true;
    } else if (word == "normal") {
      style.bold = style.italic = false;
    } else {
      throw LanguageDefinitionError(line, QStringLiteral("unknown style word \"%1\"").arg(part));
    }
  }
  return style;
}

enum class Section { None, Language, Styles, Words };

// Keys are compared lowercased, but an unknown key is reported as written. A later line for the
// same key replaces the earlier value.
void setLanguageKey(LanguageDefinition& def, const QString& key, const QString& value, int line) {
  const QString k = key.toLower();
  bool ok = true;
  if (k == "name") {
    def.name = value;
  } else if (k == "casesensitive") {
    def.caseSensitive = parseBool(value, &ok);
  } else if (k == "wordcharacters") {
    def.wordCharacters = characters(value);
  } else if (k == "linecomment") {
    def.lineComment = value;
  } else if (k == "blockcomment") {
    const QStringList parts = value.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (parts.size() == 0) {
      def.blockCommentStart.clear();
      def.blockCommentEnd.clear();
    } else if (parts.size() == 2) {
      def.blockCommentStart = parts[0];
      def.blockCommentEnd = parts[1];
    } else {
      throw LanguageDefinitionError(line, QStringLiteral("BlockComment needs a start and an end marker"));
    }
  } else if (k == "strings") {
    def.stringDelimiters = characters(value);
  } else if (k == "escape") {
    const QString c = characters(value);
    if (c.size() > 1) throw LanguageDefinitionError(line, QStringLiteral("Escape is one character"));
    def.escape = c.isEmpty() ? QChar() : c[0];
  } else if (k == "operators") {
    def.operators = characters(value);
  } else if (k == "numbers") {
    def.numbers = parseBool(value, &ok);
  } else if (k == "sectionheaders") {
    def.sectionHeaders = parseBool(value, &ok);
  } else if (k == "markup") {
    def.markup = parseBool(value, &ok);
  } else {
    throw LanguageDefinitionError(line, QStringLiteral("unknown key \"%1\" in [Language]").arg(key));
  }
  // Only the yes/no keys can clear ok.
  if (!ok) throw LanguageDefinitionError(line, QStringLiteral("%1 must be yes or no").arg(key));
}

void setStyleKey(LanguageDefinition& def, const QString& key, const QString& value, int line) {
  // Background uses the same grammar as a style, but only the colour is kept, and a value left
  // bold or italic is refused.
  if (key.compare(QStringLiteral("Background"), Qt::CaseInsensitive) == 0) {
    const TextStyle style = parseStyle(value, line);
    if (style.bold || style.italic)
      throw LanguageDefinitionError(line, QStringLiteral("Background takes a colour only"));
    def.background = style.color;
    return;
  }
  for (int i = 0; i < kBaseStyleCount; ++i) {
    if (key.compare(kBaseStyleNames[i], Qt::CaseInsensitive) == 0) {
      def.baseStyles[i] = parseStyle(value, line);
      return;
    }
  }
  throw LanguageDefinitionError(line, QStringLiteral("unknown style \"%1\" in [Styles]").arg(key));
}

}  // namespace

// Relies on kBaseStyleNames following BaseStyle's order.
QString baseStyleName(BaseStyle style) { return kBaseStyleNames[int(style)]; }

// Matching ignores case, so the duplicate check in the parser refuses "Keywords" after "KEYWORDS".
int LanguageDefinition::wordSetIndex(const QString& setName) const {
  for (int i = 0; i < wordSets.size(); ++i)
    if (wordSets[i].name.compare(setName, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// what() carries the message as UTF-8; message() returns the QString as given.
LanguageDefinitionError::LanguageDefinitionError(int line, const QString& message)
    : std::runtime_error(message.toStdString()), line_(line), message_(message) {}

LanguageDefinition parseLanguageDefinition(const QString& text) {
  LanguageDefinition def;
  Section section = Section::None;
  // Points at the last word set only. It is cleared at every header and retaken right after each
  // append, because appending may move the list's elements.
  WordSet* currentSet = nullptr;
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  static const QRegularExpression styleLine(QStringLiteral("^style\\s*="),
                                            QRegularExpression::CaseInsensitiveOption);
  const QStringList lines = text.split(lineBreak);
  for (int index = 0; index < lines.size(); ++index) {
    const int lineNo = index + 1;
    QString line = lines[index];
    if (index == 0 && line.startsWith(QChar(0xFEFF))) line.remove(0, 1);
    line = line.trimmed();
    // Only whole lines are comments, so a value such as "Operators = ;:" keeps its ";".
    if (line.isEmpty() || line.startsWith(';')) continue;

    if (line.startsWith('[') && line.endsWith(']')) {
      const QString name = line.mid(1, line.size() - 2).trimmed();
      currentSet = nullptr;
      if (name.compare(QStringLiteral("Language"), Qt::CaseInsensitive) == 0) {
        section = Section::Language;
      } else if (name.compare(QStringLiteral("Styles"), Qt::CaseInsensitive) == 0) {
        section = Section::Styles;
      } else if (name.section(blanks, 0, 0).compare(QStringLiteral("Words"), Qt::CaseInsensitive) == 0) {
        const QString setName = name.section(blanks, 1).trimmed();
        if (setName.isEmpty()) throw LanguageDefinitionError(lineNo, QStringLiteral("a word set needs a name"));
        if (def.wordSetIndex(setName) >= 0)
          throw LanguageDefinitionError(lineNo, QStringLiteral("word set \"%1\" is defined twice").arg(setName));
        // At most kMaxWordSets (23) sets; the 24th header throws.
        if (def.wordSets.size() >= kMaxWordSets)
          throw LanguageDefinitionError(lineNo, QStringLiteral("more than %1 word sets").arg(kMaxWordSets));
        def.wordSets.append(WordSet{setName, {}, {}});
        currentSet = &def.wordSets.last();
        section = Section::Words;
      } else {
        throw LanguageDefinitionError(lineNo, QStringLiteral("unknown section [%1]").arg(name));
      }
      continue;
    }

    switch (section) {
      case Section::None:
        throw LanguageDefinitionError(lineNo, QStringLiteral("text before the first section"));
      case Section::Language:
      case Section::Styles: {
        // The split is at the first "=", so a value may hold one: "Operators = =+-" gives "=+-".
        const int eq = line.indexOf('=');
        if (eq < 0) throw LanguageDefinitionError(lineNo, QStringLiteral("expected Key = Value"));
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (section == Section::Language)
          setLanguageKey(def, key, value, lineNo);
        else
          setStyleKey(def, key, value, lineNo);
        break;
      }
      case Section::Words:
        // A "Style =" line (any case) sets the set's style. Every other line adds its
        // blank-separated words, so a set may span many lines.
        if (styleLine.match(line).hasMatch())
          currentSet->style = parseStyle(line.mid(line.indexOf('=') + 1), lineNo);
        else
          currentSet->words += line.split(blanks, Qt::SkipEmptyParts);
        break;
    }
  }
  return def;
}

LanguageDefinition readLanguageFile(const QString& path) {
  QFile file(path);
  // Existence is tested before opening so that a missing file and an unreadable one raise
  // different errors.
  if (!file.exists()) throw RuntimeError(errnum::kFileNotFound, QStringLiteral("File not found: ") + path);
  if (!file.open(QIODevice::ReadOnly))
    throw RuntimeError(errnum::kPathFileAccess, QStringLiteral("Path/File access error: ") + path);
  const QString text = QString::fromUtf8(file.readAll());
  try {
    LanguageDefinition def = parseLanguageDefinition(text);
    // The fallback keeps inner dots: "my.lang.lng" gives "my.lang".
    if (def.name.isEmpty()) def.name = QFileInfo(path).completeBaseName();
    return def;
  } catch (const LanguageDefinitionError& error) {
    throw RuntimeError(errnum::kInvalidCall, QStringLiteral("%1, line %2: %3")
                              .arg(QFileInfo(path).fileName())
                              .arg(error.line())
                              .arg(error.message()));
  }
}

}  // namespace vxa
