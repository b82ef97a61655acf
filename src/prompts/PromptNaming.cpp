#include "prompts/PromptNaming.h"

#include "platform/codeeditortext.h"
#include "platform/inifile.h"
#include "remote/ShellQuote.h"
#include "shell/modCommon.h"

#include <QRegularExpression>
#include <QSet>

namespace vxa::prompts {

QString strPromptFolder(const QString& promptRoot, const QString& language, const QString& codec,
                        const QString& directory) {
  return promptRoot + language + u'/' + codec + u'/' + directory;
}

QStringList promptDirectories(const QString& pathValue) { return pathValue.split(u';'); }

bool bUsableDirectoryName(const QString& directory) {
  if (directory.isEmpty() || directory == u"." || directory == u"..") return false;
  if (directory.contains(u'/') || directory.contains(u'\\')) return false;
  return !containsControlCharacter(directory);
}

QString strPhraseFileLanguage(const QString& fileName) {
  const qsizetype dot = fileName.indexOf(u'.');
  if (dot < 3) return QString();
  return fileName.mid(dot - 3, 3).toUpper();
}

qint64 waveNumber(const QString& fileName) {
  qsizetype end = fileName.size() - 4;
  qsizetype start = end;
  while (start > 0 && fileName.at(start - 1).isDigit() && fileName.at(start - 1).unicode() < 128) --start;
  if (start >= end || end <= 0) return 0;
  // Eighteen digits still fit; a longer run counts by its last eighteen.
  return fileName.mid(std::max(start, end - 18), end - std::max(start, end - 18)).toLongLong();
}

QString strNextWaveNumber(const QList<SftpEntry>& folderEntries, const QString& prefix) {
  // The blanks a directory name may carry do not stand in the names found.
  const QString match = prefix.trimmed();
  qint64 largest = 0;
  QSet<QString> taken;
  for (const SftpEntry& entry : folderEntries) {
    if (entry.name == u"." || entry.isFolder) continue;
    taken.insert(entry.name.toLower());
    if (!entry.name.contains(match, Qt::CaseInsensitive)) continue;
    largest = std::max(largest, waveNumber(entry.name));
  }
  qint64 next = largest + 1;
  auto text = [](qint64 n) { return QString::number(n).rightJustified(3, u'0'); };
  while (taken.contains((prefix + text(next) + kWaveExtension).toLower())) ++next;
  return text(next);
}

QString strReadableNameProblem(const QString& name) {
  if (const QString problem = ini::keyNameProblem(name); !problem.isEmpty()) return kBadReadableNameText + problem + u'.';
  for (const QChar c : {u'"', u'\\', u';'})
    if (name.contains(c))
      return kBadReadableNameText + QStringLiteral("holds \"") + c +
             QStringLiteral("\", which the AddPrompt call or the phrase server's line cannot hold.");
  return QString();
}

QString strWordingProblem(const QString& wording) {
  if (wording.size() > kIniValueLimit)
    return QStringLiteral("The full text has %1 characters; the prompt list gives back at most %2 characters of a "
                          "wording.")
        .arg(wording.size())
        .arg(kIniValueLimit);
  const QString missing = unholdableCharacters(wording, TextEncoding::CodePage1252);
  return missing.isEmpty() ? QString() : kWordingCodePageText + missing;
}

QString strDirectoryCodePageProblem(const QString& directory, const QString& language) {
  const QString missing = unholdableCharacters(directory + language, TextEncoding::CodePage1252);
  return missing.isEmpty() ? QString() : kDirectoryCodePageText + missing;
}

QString strOneLineWording(const QString& wording) {
  static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
  return QString(wording).replace(breaks, QStringLiteral(" "));
}

}  // namespace vxa::prompts
