#pragma once
// The [Prompts] section of a phrase-server text: where a new prompt's line
// goes and which readable names the section already gives.
#include <QString>
#include <QStringList>

namespace vxa::prompts {

inline const QString kPromptsHeader = QStringLiteral("[Prompts]");

// "Name = WaveBase", the line a prompt stands on in the section.
QString strPromptLine(const QString& readableName, const QString& waveBase);

// Where the new line goes. The section's header is the first line that,
// trimmed, begins with "[Prompts]" in any case; the section ends at the next
// line that begins with "[". The line goes right under the section's last
// non-empty line (blank lines before the next section stay below it), or
// after the last line of the text when the section is the last one. A text
// without the header gets the header first, at its end.
struct PromptLinePlace {
  int line = 0;           // 0-based index the new line will have
  bool addHeader = false;  // the header goes in at `line`, the prompt after it
  bool operator==(const PromptLinePlace&) const = default;
};
PromptLinePlace promptLinePlace(const QStringList& lines);

// The readable names of the section's lines (left of the first "=",
// trimmed), in order.
QStringList promptsSectionNames(const QStringList& lines);

}  // namespace vxa::prompts
