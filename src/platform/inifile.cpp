#include "platform/inifile.h"

#include "platform/errorstep.h"
#include "platform/fso.h"

namespace vxa::ini {
namespace {

struct Document {
  QStringList lines;
  QString lineEnd = QStringLiteral("\r\n");
};

Document load(const QString& file) {
  Document doc;
  if (!fso::fileExists(file)) return doc;
  QString text = QString::fromLatin1(fso::readAllBytes(file));
  if (text.isEmpty()) return doc;
  if (!text.contains(QLatin1String("\r\n")) && text.contains(QLatin1Char('\n'))) doc.lineEnd = QStringLiteral("\n");
  doc.lines = text.split(QLatin1Char('\n'));
  if (text.endsWith(QLatin1Char('\n'))) doc.lines.removeLast();
  for (QString& line : doc.lines)
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  return doc;
}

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

}  // namespace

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
  refuseUnless(!section.trimmed().isEmpty() && !section.contains(QLatin1Char(']')));
  refuseUnless(!key.trimmed().isEmpty() && !key.contains(QLatin1Char('=')) && !key.trimmed().startsWith(QLatin1Char(';')) &&
               !key.trimmed().startsWith(QLatin1Char('[')));
  Document doc = load(file);
  QString line = key.trimmed() + QLatin1Char('=') + value;
  Range range = findSection(doc, section);
  if (range.header < 0) {
    doc.lines << QLatin1Char('[') + section.trimmed() + QLatin1Char(']') << line;
  } else {
    qsizetype insertAt = range.header + 1;
    bool replaced = false;
    for (qsizetype i = range.header + 1; i < range.end && !replaced; ++i) {
      if (auto e = entry(doc.lines[i]); e && same(e->key, key.trimmed())) {
        doc.lines[i] = line;
        replaced = true;
      }
      if (!doc.lines[i].trimmed().isEmpty()) insertAt = i + 1;
    }
    if (!replaced) doc.lines.insert(insertAt, line);
  }
  fso::writeAllBytes(file, (doc.lines.join(doc.lineEnd) + doc.lineEnd).toLatin1());
}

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
