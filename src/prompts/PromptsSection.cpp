/*
 * Finds the [Prompts] section of a phrase-server text in one scan that notes the header and stops
 * at the next bracketed line. promptLinePlace and promptsSectionNames both build on that pair of
 * indices, so they agree on where the section ends.
 */
#include "prompts/PromptsSection.h"

namespace vxa::prompts {
namespace {

bool bIsPromptsHeader(const QString& line) {
  return line.trimmed().startsWith(kPromptsHeader, Qt::CaseInsensitive);
}

// The header's index, or -1; and the index of the next section's header,
// or the line count.
std::pair<int, int> promptsSection(const QStringList& lines) {
  int header = -1;
  for (int i = 0; i < lines.size(); ++i) {
    if (header < 0) {
      if (bIsPromptsHeader(lines[i])) header = i;
    } else if (lines[i].trimmed().startsWith(u'[')) {
      return {header, i};
    }
  }
  return {header, static_cast<int>(lines.size())};
}

}  // namespace

QString strPromptLine(const QString& readableName, const QString& waveBase) {
  return readableName + QStringLiteral(" = ") + waveBase;
}

PromptLinePlace promptLinePlace(const QStringList& lines) {
  const auto [header, next] = promptsSection(lines);
  const int count = static_cast<int>(lines.size());
  if (header < 0) return {count, true};
  if (next == count) return {count, false};
  int at = next;
  while (at > header + 1 && lines[at - 1].trimmed().isEmpty()) --at;
  return {at, false};
}

QStringList promptsSectionNames(const QStringList& lines) {
  const auto [header, next] = promptsSection(lines);
  QStringList names;
  if (header < 0) return names;
  for (int i = header + 1; i < next; ++i) {
    const QString line = lines[i].trimmed();
    const qsizetype equals = line.indexOf(u'=');
    if (line.isEmpty() || line.startsWith(u';') || equals < 0) continue;
    names << line.left(equals).trimmed();
  }
  return names;
}

}  // namespace vxa::prompts
