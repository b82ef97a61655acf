#include "prompts/NewPromptRoad.h"

#include "editor/PromptWave.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/interaction.h"
#include "prompts/PromptList.h"
#include "prompts/PromptNaming.h"
#include "prompts/PromptProcedures.h"
#include "prompts/PromptsSection.h"
#include "remote/ServerFiles.h"
#include "scriptmodel/PromptWording.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vxa::prompts {
namespace {

ProcedureName procedure() {
  return insertPromptProcedure(QStringLiteral("cmdCreateNew_Click"));
}

bool bArrivedWhole(ServerFiles& files, const QString& serverPath, const QString& localPath) {
  const qint64 size = files.remoteFileSize(serverPath);
  return size >= 0 && size == QFileInfo(localPath).size();
}

// Fetches the server's list into its mirror copy, writes the wording there
// and sends it back. False after telling the user why.
bool bAddWordingToList(ServerFiles& files, const NewPrompt& prompt) {
  const QString listPath = strPromptListPath(prompt.serverWave);
  const QString local = files.strGetLocalPathFromRemotePath(listPath);
  if (local.isEmpty()) {
    msgBox(kListOutsideMirrorText + listPath);
    return false;
  }
  if (!CreateNewPromptINI(files, listPath)) {
    msgBox(kListNotMadeText + listPath);
    return false;
  }
  if (QFileInfo::exists(local) && !QFileInfo(local).isWritable()) {
    msgBox(local + kReadOnlyListText);
    return false;
  }
  // A mirror copy may be older than the server's list; the fresh one is
  // what gets the new wording, so no other wording is lost.
  QDir().mkpath(QFileInfo(local).path());
  if (!files.myCopyFileRemoteToLocal(listPath, local, true, true) || !QFileInfo(local).isFile()) {
    msgBox(kListNotFetchedText + listPath);
    return false;
  }
  const bool written = runStep(procedure(), [&] {
    writePromptWording(local, strWaveSection(prompt.serverWave), prompt.wording);
  });
  if (written && files.myCopyFileLocalToRemote(local, listPath, true, true)) return true;
  // The mirror must not keep a wording the server does not have.
  QFile::remove(local);
  return false;
}

}  // namespace

QString strAddPromptCall(const QString& readableName) {
  return QStringLiteral("AddPrompt(\"") + readableName + QStringLiteral("\");");
}

bool bPutNewPromptOnServer(ServerFiles& files, const NewPrompt& prompt) {
  if (!bIsWaveFile(prompt.localWave)) {
    msgBox(kNotAWaveText + prompt.localWave);
    return false;
  }
  if (files.bRemoteFileExists(prompt.serverWave)) {
    msgBox(kWaveExistsText + prompt.serverWave);
    return false;
  }
  if (!files.myCopyFileLocalToRemote(prompt.localWave, prompt.serverWave, true, false)) return false;
  if (!bArrivedWhole(files, prompt.serverWave, prompt.localWave)) {
    msgBox(kWaveNotArrivedText + prompt.serverWave);
    files.RemoveRemoteFile(prompt.serverWave);
    return false;
  }
  if (bAddWordingToList(files, prompt)) return true;
  files.RemoveRemoteFile(prompt.serverWave);
  return false;
}

QStringList editorLines(const CodeEditor& editor) {
  QStringList lines;
  for (int i = 0; i < editor.lineCount(); ++i) lines << editor.lineText(i);
  return lines;
}

QStringList promptsSectionNamesOf(const CodeEditor& editor) { return promptsSectionNames(editorLines(editor)); }

QString strEditorLineEnd(const CodeEditor& editor) {
  switch (editor.eolMode()) {
    case QsciScintilla::EolUnix: return QStringLiteral("\n");
    case QsciScintilla::EolMac: return QStringLiteral("\r");
    default: return QStringLiteral("\r\n");
  }
}

void insertWholeLine(CodeEditor& editor, int index, const QString& text) {
  const QString lineEnd = strEditorLineEnd(editor);
  const int count = editor.lineCount();
  if (index < count) {
    editor.insertAt(text + lineEnd, std::max(0, index), 0);
    return;
  }
  const int last = std::max(0, count - 1);
  editor.insertAt(lineEnd + text, last, static_cast<int>(editor.lineText(last).size()));
}

void addNewPromptToEditor(CodeEditor& editor, int pressedLine, const NewPrompt& prompt) {
  insertWholeLine(editor, pressedLine + 1, strAddPromptCall(prompt.readableName));
  const QStringList lines = editorLines(editor);
  PromptLinePlace place = promptLinePlace(lines);
  // A text that ends in a line end has an empty last line: the new lines go
  // there, so the text still ends in a line end.
  if (place.line == lines.size() && !lines.isEmpty() && lines.last().isEmpty()) place.line = lines.size() - 1;
  const QString line = strPromptLine(prompt.readableName, strWaveSection(prompt.serverWave));
  if (place.addHeader) {
    insertWholeLine(editor, place.line, kPromptsHeader);
    ++place.line;
  }
  insertWholeLine(editor, place.line, line);
}

}  // namespace vxa::prompts
