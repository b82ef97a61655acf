#pragma once
// What start-up and exit need of the windows above the shell. The shell may
// not depend on them, so the application wires these ports at start; each
// getter creates its object on first use, as the forms runtime did.
#include <QString>
#include <functional>

class QWidget;

namespace vxa {

// The main window, as start-up and the exit procedure see it.
class MainFormPort {
public:
  virtual ~MainFormPort() = default;
  virtual QWidget* widget() = 0;
  virtual void setFileChangeHistoryEnabled(bool enabled) = 0;
  virtual void setShowGraphEnabled(bool enabled) = 0;
  virtual void LoadUpMainForm() = 0;
  // What of LoadUpMainForm can be done before the connection is made.
  virtual void prepareMainForm() = 0;
  virtual void showMainForm() = 0;
  virtual void SaveSettings() = 0;
};

// The documents of the main window's editors, as the exit procedure sees
// them. This is the one declaration of "is any editor modified": every
// feature that would drop the documents asks it (CodeViewPort extends it).
class DocumentsPort {
public:
  virtual ~DocumentsPort() = default;
  virtual bool anyEditorModified() = 0;
  // Saves every modified editor; false when something could not be saved.
  virtual bool saveAll(bool archive) = 0;
};

// The remote sessions, as start-up sees them.
class RemotePort {
public:
  virtual ~RemotePort() = default;
  virtual void flushLocalFiles() = 0;
  // Makes the emptied mirror's folder again: "" when working copies can be
  // written there, otherwise why not ("the folder … cannot be written (…)").
  virtual QString localMirrorUnwritable() = 0;
  // Loads the SSH console, whose load is the whole connection at start.
  // `startWork` is the start's work that can wait for the dialog's answer,
  // run once: startWork(true) while the logins run, or startWork(false)
  // before the exit when the dialog is cancelled.
  virtual void loadSshConsole(const std::function<void(bool loggingIn)>& startWork) = 0;
  virtual bool sftpActive() = 0;
};

struct StartupServices {
  std::function<MainFormPort&()> mainForm;
  std::function<DocumentsPort&()> documents;
  // The main window if it has been created, else nullptr; never creates it.
  std::function<QWidget*()> existingMainWindow;
  std::function<RemotePort&()> remote;
};

void setStartupServices(StartupServices services);
const StartupServices& startupServices();

}  // namespace vxa
