#include "phrasetester/CodePanePrompts.h"

namespace vxa::phrasetester {

bool hoverText(const QString& word, QString& lastWord, const HoverLookups& lookups, QString* hint) {
  if (word.trimmed().isEmpty()) return false;
  if (word.compare(lastWord, Qt::CaseInsensitive) == 0) return false;
  lastWord = word;
  for (const QChar c : QStringLiteral("\\/'\"><"))
    if (word.contains(c)) return false;
  QString text = lookups.macro(word);
  if (text.isEmpty()) text = lookups.promptPath(word);
  *hint = text.remove(u'\t');
  return true;
}

QString fetchPromptText(const QString& word, const QString& path, const QString& wording) {
  if (path.isEmpty()) return kNoTextForPrompt + word;
  return QStringLiteral("Path=") + path + QStringLiteral("\r\nText=") + wording;
}

}  // namespace vxa::phrasetester
