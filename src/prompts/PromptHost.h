#pragma once
// What the prompt commands and windows need of the main window: its editors,
// the point of the last mouse press in them, the compiled phrase server, the
// prompt lookup and the server's files. The main window fills it in when it
// wires the commands.
#include "remote/ServerFiles.h"

#include <QPoint>
#include <QString>
#include <functional>

class QWidget;

namespace vxa {

class CodeEditor;
class ScriptModel;

struct PromptHost {
  std::function<QWidget*()> mainWindow = [] { return static_cast<QWidget*>(nullptr); };
  // The editor of the selected tab; nullptr when there is none.
  std::function<CodeEditor*()> activeEditor = [] { return static_cast<CodeEditor*>(nullptr); };
  // Whether the selected tab shows a phrase-server file.
  std::function<bool()> activeEditorHoldsPhraseFile = [] { return false; };
  // The last mouse press in any editor, in pixels of that editor.
  std::function<QPoint()> lastPress = [] { return QPoint(); };
  // The compiled documents; the prompt windows read the phrase server's.
  std::function<const ScriptModel*()> model = [] { return static_cast<const ScriptModel*>(nullptr); };
  // The wave path of the prompt a word names (the script model's lookup in
  // the phrase server, then the common one); "" when it names none.
  std::function<QString(const QString& word)> promptWave = [](const QString&) { return QString(); };
  // Where the waves and prompt lists are fetched from and sent to.
  ServerFiles* files = &sftpServerFiles();
};

}  // namespace vxa
