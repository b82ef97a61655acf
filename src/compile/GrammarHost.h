#pragma once
// What the grammar compile asks of the main window: its extra editor tabs,
// the saves, the progress window, the transfers and shell commands of the
// sessions it owns, and a window to show a converter's error report in.
// The compile itself decides nothing by looking at windows.
#include "editor/ExtraTabs.h"

#include <QList>
#include <QString>

namespace vxa {

class GrammarHost {
public:
  virtual ~GrammarHost() = default;

  using ExtraTab = OpenExtraTab;
  // The extra editor tabs in the order of their editors.
  virtual QList<ExtraTab> extraTabs() = 0;
  // The server path of the open document with that file name (any case),
  // its tab written to iTab; "" and iTab unchanged when none.
  virtual QString strFindOpenFileByName(const QString& strFileName, int& iTab) const = 0;
  // Whether a tab is an extra editor tab (not the script or phrase server).
  virtual bool bIsExtraTab(int iTab) const = 0;
  // Replaces a tab's text as an edit: its undo history is emptied and it is
  // marked modified, so the next save takes it to the server.
  virtual void replaceTabText(int iTab, const QString& strText) = 0;
  // Saves (with archiving when asked) every modified editor; false when
  // something was not saved and uploaded.
  virtual bool SaveAll(bool bArchive) = 0;

  // The progress window: shown with its caption unchanged, a new last line
  // of its status box, hidden (not unloaded).
  virtual void showProgress() = 0;
  virtual void progress(const QString& strLine) = 0;
  virtual void hideProgress() = 0;

  // Uploads a local file over a server file, DOS line ends turned into
  // Unix ones; false when it did not reach the server.
  virtual bool upload(const QString& strLocalPath, const QString& strServerPath) = 0;
  // Runs a command in the server's shell and waits for it, at most
  // lMaxSeconds.
  virtual void runServerCommand(const QString& strCommand, int lMaxSeconds) = 0;
  // Shows a converter's error report (a local text file) in the IDE's own
  // text view, captioned with the grammar's name; the file may go once this
  // returns.
  virtual void showTextFile(const QString& strLocalPath, const QString& strShownName) = 0;
};

}  // namespace vxa
