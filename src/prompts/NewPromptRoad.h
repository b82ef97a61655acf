#pragma once
// Adding a new prompt once the create-prompt dialog has defined it, in an
// order that never leaves half of it behind: the wave goes to the server
// first (never over an existing wave) and is checked to have arrived; then
// the wording goes into the folder's prompt list, fetched fresh from the
// server; only then does the phrase-server text get its [Prompts] line and
// its AddPrompt call. The document itself is saved by the ordinary save.
#include <QString>
#include <QStringList>

namespace vxa {

class CodeEditor;
class ServerFiles;

namespace prompts {

inline const QString kWaveExistsText = QStringLiteral("A wave of this name is already on the server: ");
inline const QString kWaveNotArrivedText = QStringLiteral("The wave did not arrive whole on the server: ");
inline const QString kListOutsideMirrorText = QStringLiteral("The prompt list cannot be copied locally: ");
inline const QString kListNotMadeText = QStringLiteral("The prompt list could not be made on the server: ");
inline const QString kListNotFetchedText = QStringLiteral("The prompt list could not be fetched from the server: ");
inline const QString kReadOnlyListText = QStringLiteral(" is marked read only - cannot update the text in this file");

struct NewPrompt {
  QString readableName;
  QString wording;
  QString serverWave;  // full server path the wave is to have
  QString localWave;   // the rendered wave
};

// "AddPrompt(\"Name\");", the call that plays a prompt.
QString strAddPromptCall(const QString& readableName);

// Puts the wave and the wording on the server. False after telling the user
// why; the wave is then taken off the server again and the list is as it was.
bool bPutNewPromptOnServer(ServerFiles& files, const NewPrompt& prompt);

// Inserts a whole line so that it gets the 0-based index given; an index at
// or beyond the line count appends it after the last line.
void insertWholeLine(CodeEditor& editor, int index, const QString& text);

// The AddPrompt call as a new line below the pressed line, then the prompt's
// line in the [Prompts] section (the header added when the text has none).
void addNewPromptToEditor(CodeEditor& editor, int pressedLine, const NewPrompt& prompt);

// The editor's lines, without line ends.
QStringList editorLines(const CodeEditor& editor);
// The readable names of the editor's [Prompts] section.
QStringList promptsSectionNamesOf(const CodeEditor& editor);
// The line end the editor's text uses.
QString strEditorLineEnd(const CodeEditor& editor);

}  // namespace prompts
}  // namespace vxa
