#pragma once
// The main window, also the service object of the whole IDE.
#include "shell/StartupPorts.h"

#include <QMainWindow>

class QAction;
class QMenu;
class QTimer;

namespace vxa {

class Form1 : public QMainWindow, public MainFormPort {
  Q_OBJECT
public:
  Form1();

  QAction* mnuFileChangeHistory() const { return mnuFileChangeHistory_; }
  QAction* mnuShowGraph() const { return mnuShowGraph_; }
  QAction* mnuExit() const { return mnuExit_; }
  QTimer* timeShutdown() const { return timeShutdown_; }

  // MainFormPort
  QWidget* widget() override { return this; }
  void setFileChangeHistoryEnabled(bool enabled) override;
  void setShowGraphEnabled(bool enabled) override;
  void loadUpMainForm() override;
  void showMainForm() override;
  bool anyEditorModified() override;
  bool saveAll(bool archive) override;
  void saveSettings() override;

protected:
  // Closing is always cancelled at first; the shutdown timer's tick runs
  // the exit procedure, outside the close event.
  void closeEvent(QCloseEvent* event) override;

private:
  void timeShutdown_Timer();
  void mnuExit_Click();

  QMenu* mnuFile_;
  QAction* mnuFileChangeHistory_;
  QAction* mnuShowGraph_;
  QAction* mnuExit_;
  QTimer* timeShutdown_;
};

// The one main window, created hidden on first use.
Form1& form1();
bool form1Exists();

}  // namespace vxa
