#pragma once
// What the search across files, the archives and the file change history
// ask of the main window, answered by its editing side. It lives with the
// window, as its child: the editing core does not know those features.
#include "filehistory/FileHistoryCommands.h"

#include <QObject>

namespace vxa {

class Editing;

class EditingFileHistoryHost : public QObject, public FileHistoryHost {
public:
  // Owned by the editing side's window.
  explicit EditingFileHistoryHost(Editing& editing);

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
  void markActiveEditorChanged() override;
  ServerFiles& serverFiles() override;

private:
  Editing& editing_;
};

}  // namespace vxa
