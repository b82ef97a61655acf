#pragma once
// Questions that features of several layers ask of the main window, each
// declared here once. A feature's host inherits (virtually) the ones it
// asks, so the window answers each once, whatever number of features ask it.
#include <QString>
#include <QStringList>

namespace vxa {

class StatusPanelText {
public:
  virtual ~StatusPanelText() = default;
  // Panel 1 is the caret position, panel 2 the path or a verdict.
  virtual void setStatusPanel(int panel, const QString& text) = 0;
};

class OpenFilePaths {
public:
  virtual ~OpenFilePaths() = default;
  // The server paths of the open documents: script, phrase server, then the
  // extra tabs in index order ("" for an empty one).
  virtual QStringList openFilePaths() = 0;
  // The server path of the active editor's document.
  virtual QString activeFilePath() = 0;
};

class WindowLayout {
public:
  virtual ~WindowLayout() = default;
  // The main window lays itself out anew, after a pane was shown or hidden.
  virtual void relayout() = 0;
};

}  // namespace vxa
