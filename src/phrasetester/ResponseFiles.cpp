#include "phrasetester/ResponseFiles.h"

#include "remote/ShellQuote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <climits>

namespace vxa::phrasetester {

namespace {
const QByteArray kUtf16Bom("\xFF\xFE", 2);
const QString kCrLf = QStringLiteral("\r\n");

bool holdsLineBreakOrComma(const QString& text) {
  return text.contains(u',') || text.contains(u'\r') || text.contains(u'\n');
}

// Nothing, or a regular file that may be replaced: never a folder, a link
// or anything else.
bool replaceableTarget(const QString& path) {
  const QFileInfo target(path);
  if (target.isSymLink()) return false;
  return !target.exists() || target.isFile();
}

QStringList outputLines(QString text) {
  text.replace(kCrLf, QStringLiteral("\n"));
  return text.split(u'\n');
}
}  // namespace

bool isPlainResponseName(const QString& name) {
  if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral("..")))
    return false;
  return !containsControlCharacter(name);
}

QString unsafeResponseFileNameText(const QString& name) {
  return kUnsafeResponseFileNameText + u'"' + name + u'"';
}

bool isUsableResponseFileName(const QString& folder, const QString& name) {
  if (!isPlainResponseName(name) || name == u'.') return false;
  const QString path = folder + u'/' + name;
  const QString partner = expectedOutputPath(path);
  if (QFile::encodeName(name + kExpectedOutputSuffix).size() > NAME_MAX) return false;
  if (QFile::encodeName(partner).size() >= PATH_MAX) return false;
  return replaceableTarget(path) && replaceableTarget(partner);
}

std::optional<QString> responsePhraseFolder(const QString& root, const QString& conversation, const QString& phrase) {
  if (!isPlainResponseName(conversation) || !isPlainResponseName(phrase)) return std::nullopt;
  return root + conversation + u'/' + phrase;
}

QStringList responseFileNames(const QString& folder) {
  QStringList names;
  for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
    if (file.suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0) names << file.fileName();
  std::sort(names.begin(), names.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return names;
}

std::optional<QString> unsavableProperty(const QList<ResponseRow>& rows) {
  for (const ResponseRow& row : rows)
    if (holdsLineBreakOrComma(row.prop) || holdsLineBreakOrComma(row.value) || holdsLineBreakOrComma(row.type))
      return row.prop;
  return std::nullopt;
}

QByteArray encodeUtf16Text(const QString& text) {
  QByteArray bytes = kUtf16Bom;
  bytes.reserve(2 + text.size() * 2);
  for (QChar c : text) {
    bytes.append(char(c.unicode() & 0xFF));
    bytes.append(char(c.unicode() >> 8));
  }
  return bytes;
}

QByteArray encodeResponseRows(const QList<ResponseRow>& rows) {
  QString text;
  for (const ResponseRow& row : rows) text += row.prop + u',' + row.value + u',' + row.type + kCrLf;
  return encodeUtf16Text(text);
}

std::optional<QString> readDefaultText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  if (!bytes.startsWith(kUtf16Bom)) return QString::fromLocal8Bit(bytes);
  QString text;
  text.reserve((bytes.size() - 2) / 2);
  for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
    text.append(QChar(char16_t(uchar(bytes[i]) | (uchar(bytes[i + 1]) << 8))));
  return text;
}

QStringList responseLines(const QString& text) {
  QStringList lines = outputLines(text);
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

std::optional<QString> writeFileReplacing(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  // A read-only target is replaced like any other: the rename needs only the
  // folder to be writable.
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  if (file.write(bytes) != bytes.size()) {
    const QString error = file.errorString();
    file.cancelWriting();
    return error;
  }
  if (!file.commit()) return file.errorString();
  return std::nullopt;
}

OutputComparison compareExpectedOutput(const QString& outPath, const QString& output) {
  OutputComparison result;
  const std::optional<QString> expected = readDefaultText(outPath);
  if (!expected) {
    result.readable = false;
    return result;
  }
  const QStringList want = outputLines(*expected);
  const QStringList got = outputLines(output);
  const qsizetype count = std::max(want.size(), got.size());
  for (qsizetype i = 0; i < count; ++i) {
    const QString a = i < want.size() ? want[i] : QString();
    const QString b = i < got.size() ? got[i] : QString();
    if (i >= want.size() || i >= got.size() || a.compare(b, Qt::CaseInsensitive) != 0) {
      result.firstDifferentLine = int(i) + 1;
      return result;
    }
  }
  result.matches = true;
  return result;
}

}  // namespace vxa::phrasetester
