#pragma once
// Form1's side of the search across files, the archives and the file change
// history: it answers what those commands ask of the window and wires the
// editors' context-menu item and the File menu's history item to them.
#include "filehistory/FileHistoryCommands.h"

namespace vxa {

class Form1;

class Form1FileHistory : public FileHistoryHost {
public:
  explicit Form1FileHistory(Form1& form);

  FileHistoryCommands& commands() { return commands_; }

  // --- FileHistoryHost ------------------------------------------------------------------
  QWidget* window() override;
  QStringList openFilePaths() override;
  QString activeFilePath() override;
  CodeEditor* activeEditor() override;
  void positionCodeView(const QString& serverPath, int lineBefore) override;
  QPoint lastPress() override;
  bool openRemoteFile(const QString& serverPath) override;
  CodeEditor* showMacroPane() override;
  void setStatusPanel(int panel, const QString& text) override;
  void relayout() override;
  void refreshStatusBar() override;
  bool saveActiveEditor() override;

private:
  Form1& form_;
  FileHistoryCommands commands_;
};

}  // namespace vxa
