/*
 * Reads and rewrites INI files by loading the whole file into a Document of lines, with its line
 * end and encoding, then scanning those lines with sectionName and entry to find headers and
 * key=value pairs. findSection gives the line range of the first section of a name, and readValue,
 * keys and writeValue search only inside it; valuesOfKey and sections scan every line once.
 * writeValue checks the names and the value first, edits one line of the loaded Document, and
 * writes the joined lines back in the encoding and line end the file was read with.
 */
#include "platform/inifile.h"

#include "platform/codeeditortext.h"
#include "platform/errorstep.h"
#include "platform/fso.h"

#include <QSet>

namespace vxa::ini {
namespace {

// The file as lines without their line ends. A missing file gives no lines, CR LF and the 8-bit
// code page, and a new file is then written in those.
struct Document {
  QStringList lines;
  QString lineEnd = QStringLiteral("\r\n");
  // What the file is written back in.
  TextEncoding encoding = TextEncoding::CodePage1252;
};

bool allAscii(const QByteArray& bytes) {
  for (const char byte : bytes)
    if (static_cast<unsigned char>(byte) >= 0x80) return false;
  return true;
}

Document load(const QString& file) {
  Document doc;
  if (!fso::fileExists(file)) return doc;
  const QByteArray bytes = fso::readAllBytes(file);
  const TextEncoding read = detectEncoding(bytes);
  // ASCII alone says nothing of UTF-8: such a file stays in the 8-bit format.
  if (read != TextEncoding::Utf8 || !allAscii(bytes)) doc.encoding = read;
  QString text = decodeText(bytes, read);
  if (text.isEmpty()) return doc;
  // The file keeps CR LF unless it has a bare LF and no CR LF anywhere.
  if (!text.contains(QLatin1String("\r\n")) && text.contains(QLatin1Char('\n'))) doc.lineEnd = QStringLiteral("\n");
  // Splitting on LF leaves an empty last item when the text ends with LF, which is dropped, and a
  // CR at the end of each line, which is chopped: "a\r\nb\r\n" gives the lines "a" and "b".
  doc.lines = text.split(QLatin1Char('\n'));
  if (text.endsWith(QLatin1Char('\n'))) doc.lines.removeLast();
  for (QString& line : doc.lines)
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  return doc;
}

// A trimmed line starting with "[" is a header. Its name runs to the first "]", or to the end when
// there is none, and is trimmed: "[ Main ] ; x" gives "Main", and "[Main" gives "Main".
std::optional<QString> sectionName(const QString& line) {
  QString t = line.trimmed();
  if (!t.startsWith(QLatin1Char('['))) return std::nullopt;
  qsizetype close = t.indexOf(QLatin1Char(']'));
  return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

struct Entry {
  QString key;
  QString value;
};

// Comments, headers and lines without "=" are not entries. The name ends at the first "=", so a
// value may hold "=", and one pair of matching quotes is stripped: k = "a=b" gives key k and value
// a=b. A lone quote character (size 1) is kept.
std::optional<Entry> entry(const QString& line) {
  QString t = line.trimmed();
  qsizetype eq = t.indexOf(QLatin1Char('='));
  if (t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')) || eq < 0) return std::nullopt;
  Entry e{t.left(eq).trimmed(), t.mid(eq + 1).trimmed()};
  if (e.value.size() >= 2 && (e.value.front() == QLatin1Char('"') || e.value.front() == QLatin1Char('\'')) &&
      e.value.back() == e.value.front())
    e.value = e.value.mid(1, e.value.size() - 2);
  return e;
}

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Lines [first, end) of the first section of that name; first = -1 when missing.
struct Range {
  qsizetype header = -1;
  qsizetype end = -1;
};

// Names asked for lose their surrounding blanks as the file's names do, so
// a value written under " Main " is read back under it.
Range findSection(const Document& doc, const QString& section) {
  const QString wanted = section.trimmed();
  Range range;
  for (qsizetype i = 0; i < doc.lines.size(); ++i) {
    auto name = sectionName(doc.lines[i]);
    if (!name) continue;
    // The range ends at the next header of any name, so a later section with the same name is
    // never part of it. With no later header, the range runs to the end of the file; with no
    // match, header stays -1.
    if (range.header >= 0) {
      range.end = i;
      return range;
    }
    if (same(*name, wanted)) range.header = i;
  }
  range.end = doc.lines.size();
  return range;
}

void refuseUnless(bool ok) {
  if (!ok) throw RuntimeError(errnum::kInvalidCall);
}

bool holdsLineBreak(const QString& text) { return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')); }

// A character that shows nothing, or not itself, in a name: controls, format
// characters (zero-width space, joiners, direction marks, the byte-order
// mark), line and paragraph separators, blanks other than the plain one,
// and code points that are no characters at all.
bool invisibleInName(char32_t c) {
  switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    // Separator_Space also covers the plain space, which alone is let through.
    case QChar::Separator_Space: return c != U' ';
    default: return false;
  }
}

QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

}  // namespace

QString keyNameProblem(const QString& key) {
  if (key.isEmpty()) return QStringLiteral("is empty");
  if (key.trimmed() != key || key.front().isSpace() || key.back().isSpace())
    return QStringLiteral("starts or ends with a blank");
  if (key.startsWith(QLatin1Char('[')))
    return QStringLiteral("starts with \"[\", which makes its line a section header");
  if (key.startsWith(QLatin1Char(';'))) return QStringLiteral("starts with \";\", which makes its line a comment");
  if (key.contains(QLatin1Char('='))) return QStringLiteral("holds \"=\", which ends a name");
  QStringList invisible;
  // Walks by code point: a high surrogate followed by a low one is judged as one character and the
  // index skips the pair. A lone surrogate stays one unit and counts as invisible. Each invisible
  // character is named once, in the order it first appears.
  for (qsizetype i = 0; i < key.size(); ++i) {
    char32_t c = key[i].unicode();
    if (key[i].isHighSurrogate() && i + 1 < key.size() && key[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(key[i], key[i + 1]);
      ++i;
    }
    if (invisibleInName(c) && !invisible.contains(characterName(c))) invisible << characterName(c);
  }
  if (!invisible.isEmpty())
    return QStringLiteral("holds a character that does not show: ") + invisible.join(QStringLiteral(", "));
  return QString();
}

// The key is trimmed before comparing, as the file's names are, and the first matching entry in
// the section wins. A missing file loads as empty and gives nullopt.
std::optional<QString> readValue(const QString& file, const QString& section, const QString& key) {
  Document doc = load(file);
  Range range = findSection(doc, section);
  if (range.header < 0) return std::nullopt;
  for (qsizetype i = range.header + 1; i < range.end; ++i)
    if (auto e = entry(doc.lines[i]); e && same(e->key, key.trimmed())) return e->value;
  return std::nullopt;
}

void writeValue(const QString& file, const QString& section, const QString& key, const QString& value) {
  // A line break would let a value add lines (new keys, new sections) of its own.
  refuseUnless(!holdsLineBreak(section) && !holdsLineBreak(key) && !holdsLineBreak(value));
  // A section name needs some text and no "]", since sectionName would end the name at the first
  // "]" and read a different name back.
  refuseUnless(!section.trimmed().isEmpty() && !section.contains(QLatin1Char(']')));
  // The key is checked trimmed, so blanks around it are allowed and dropped rather than refused.
  if (const QString problem = keyNameProblem(key.trimmed()); !problem.isEmpty())
    throw RuntimeError(errnum::kInvalidCall, QStringLiteral("The key name ") + quoted(key) + QLatin1Char(' ') + problem);
  Document doc = load(file);
  // The reader drops blanks around a value and one pair of quotes around
  // it; such a value goes in quotes, so it reads back as it was given.
  const bool wrap = value.trimmed() != value ||
                    (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
                     value.back() == value.front());
  // " x" is written as k=" x", and 'a' in quotes as k="'a'"; the reader strips the outer pair and
  // gets each back as given.
  QString line = key.trimmed() + QLatin1Char('=') + (wrap ? quoted(value) : value);
  Range range = findSection(doc, section);
  // A missing section is appended at the end of the file, its header followed by the line.
  if (range.header < 0) {
    doc.lines << QLatin1Char('[') + section.trimmed() + QLatin1Char(']') << line;
  } else {
    // insertAt follows the last non-blank line seen, so a new key goes after the section's last
    // entry or comment and before the blank lines that part it from the next header. With the
    // header at 0, "a=1" at 1, "" at 2 and the next header at 3, insertAt ends at 2.
    qsizetype insertAt = range.header + 1;
    bool replaced = false;
    // The loop stops at the first matching line, so any later duplicate of the key is left as it
    // was.
    for (qsizetype i = range.header + 1; i < range.end && !replaced; ++i) {
      if (auto e = entry(doc.lines[i]); e && same(e->key, key.trimmed())) {
        doc.lines[i] = line;
        replaced = true;
      }
      if (!doc.lines[i].trimmed().isEmpty()) insertAt = i + 1;
    }
    if (!replaced) doc.lines.insert(insertAt, line);
  }
  // The text always ends with a line end, whether or not the file did, since load dropped the
  // empty last item.
  const QString text = doc.lines.join(doc.lineEnd) + doc.lineEnd;
  const EncodedText encoded = encodeText(text, doc.encoding);
  // The whole text is encoded before anything is written, so the file stays untouched when a
  // character does not fit its encoding.
  if (encoded.refusedAt >= 0)
    throw RuntimeError(errnum::kInvalidCall, file + QStringLiteral(" keeps its text in ") + encodingName(doc.encoding) +
                                                 QStringLiteral(", which cannot hold ") +
                                                 unholdableCharacters(text, doc.encoding) +
                                                 QStringLiteral("; nothing was written"));
  fso::writeAllBytes(file, encoded.bytes);
}

// Trimmed and case-folded, so "Main" and " MAIN " key the same entry in valuesOfKey's result.
QString sectionLookupName(const QString& section) { return section.trimmed().toCaseFolded(); }

QHash<QString, QString> valuesOfKey(const QString& file, const QString& key) {
  const Document doc = load(file);
  const QString wanted = key.trimmed();
  QHash<QString, QString> values;
  QSet<QString> seenSections;
  // Only the first section of a name counts, as for readValue.
  bool counting = false;
  QString current;
  for (const QString& line : doc.lines) {
    if (auto name = sectionName(line)) {
      current = sectionLookupName(*name);
      counting = !seenSections.contains(current);
      seenSections.insert(current);
      continue;
    }
    // counting starts false, so lines before the first header are skipped. Within a counted
    // section only the first matching entry is kept, as readValue takes the first.
    if (!counting || values.contains(current)) continue;
    if (auto e = entry(line); e && same(e->key, wanted)) values.insert(current, e->value);
  }
  return values;
}

// Names compare without regard to case, and the spelling of the first occurrence is listed.
QStringList sections(const QString& file) {
  QStringList names;
  for (const QString& line : load(file).lines) {
    auto name = sectionName(line);
    if (!name) continue;
    bool seen = false;
    for (const QString& n : names) seen = seen || same(n, *name);
    if (!seen) names << *name;
  }
  return names;
}

QStringList keys(const QString& file, const QString& section) {
  Document doc = load(file);
  Range range = findSection(doc, section);
  QStringList names;
  // With no such section, header is -1 and the condition stops the loop before any line is read. A
  // duplicate key is listed once, under its first spelling.
  for (qsizetype i = range.header + 1; range.header >= 0 && i < range.end; ++i) {
    auto e = entry(doc.lines[i]);
    if (!e) continue;
    bool seen = false;
    for (const QString& n : names) seen = seen || same(n, e->key);
    if (!seen) names << e->key;
  }
  return names;
}

}  // namespace vxa::ini
