#pragma once
// What the prompt commands and windows need of the main window: its editors,
// the point of the last mouse press in them, the compiled phrase server, the
// prompt lookup and the server's files. The main window answers it when it
// wires the commands.
#include "remote/ServerFiles.h"

#include <QPoint>
#include <QString>

class QWidget;

namespace vxa {

class CodeEditor;
class ScriptModel;
class TabEditors;

class PromptHost {
public:
  virtual ~PromptHost() = default;
  virtual QWidget* mainWindow() = 0;
  // The main window's editors; the prompt commands work in the active one.
  virtual TabEditors& editors() = 0;
  // Whether the selected tab shows a phrase-server file.
  virtual bool activeEditorHoldsPhraseFile() = 0;
  // The server path of the file the selected tab shows ("" for none).
  virtual QString activeEditorServerPath() = 0;
  // The last mouse press in any editor, in pixels of that editor.
  virtual QPoint lastPress() = 0;
  // The compiled documents; the prompt windows read the phrase server's.
  virtual const ScriptModel* model() = 0;
  // The wave path of the prompt a word names (the script model's lookup in
  // the phrase server, then the common one); "" when it names none.
  virtual QString promptWave(const QString& word) = 0;
  // Where the waves and prompt lists are fetched from and sent to.
  virtual ServerFiles& files() = 0;
};

}  // namespace vxa
