#pragma once
// What the jumps to code ask of the editing side: Back, and the search,
// archives and history, which show a file at a line.
#include "editor/BackNavigation.h"
#include "filehistory/FileHistoryCommands.h"

namespace vxa {

class Editing;

class CodeJumps : public BackNavigationHost, public FileHistoryHost {
public:
  explicit CodeJumps(Editing& editing) : editing_(editing) {}

  int tabCount() override;
  void showTabLine(int tab, int line) override;
  void setBackEnabled(bool enabled) override;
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
  ServerFiles& serverFiles() override;

private:
  Editing& editing_;
};

}  // namespace vxa
