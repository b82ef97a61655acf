#include "logviewer/frmSSHDebug.h"

#include "logviewer/OutputPane.h"
#include "logviewer/TailwickAbout.h"
#include "logviewer/TailwickLayout.h"
#include "logviewer/TailwickMain.h"
#include "logviewer/TailwickSettings.h"
#include "logviewer/frmHelp.h"
#include "logviewer/frmOptions.h"
#include "logviewer/frmSSHConnProps.h"
#include "platform/errorstep.h"
#include "platform/menuitems.h"
#include "platform/windowplace.h"
#include "platform/sshclient.h"
#include "shell/Command.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

namespace vxa::tailwick {

ProcedureName frmSSHDebug::where(const QString& procedure) {
  return {procedure, QStringLiteral("Form"), QStringLiteral("frmSSHDebug")};
}

frmSSHDebug::frmSSHDebug(const QByteArray& commandLine)
    : commandLine_(commandLine), client_(std::make_unique<vxa::SshClient>()) {
  setObjectName(QStringLiteral("frmSSHDebug"));
  setWindowTitle(kProgramTitle);

  auto* client = new QWidget(this);
  setCentralWidget(client);
  txtOutput_ = new OutputPane(client);
  // The follow command and its send button are never shown: the View menu
  // and the command line fill and press them.
  txtInput_ = new QLineEdit(client);
  txtInput_->setObjectName(QStringLiteral("txtInput"));
  txtInput_->setAccessibleName(QStringLiteral("Follow command"));
  txtInput_->hide();
  SendBtn_ = new QPushButton(QStringLiteral("Send"), client);
  SendBtn_->setObjectName(QStringLiteral("SendBtn"));
  SendBtn_->hide();
  connectCommand(*SendBtn_, where(QStringLiteral("SendBtn_Click")), [this] { SendBtn_Click(); }, nullptr, this);
  connect(txtOutput_, &OutputPane::rightButtonPressed, this, &frmSSHDebug::txtOutput_MouseDown);

  createMenus();
  connectClient();
}

frmSSHDebug::~frmSSHDebug() = default;

void frmSSHDebug::createMenus() {
  // Check marks are set by the commands themselves, as their callers in code
  // expect; the flip a menu makes on its own is taken back first.
  auto checkable = [this](QAction* action, void (frmSSHDebug::*handler)()) {
    action->setCheckable(true);
    connectCommand(*action, where(action->objectName() + QStringLiteral("_Click")), [this, action, handler] {
      action->setChecked(!action->isChecked());
      (this->*handler)();
    }, nullptr, this);
  };
  auto plain = [this](QAction* action, void (frmSSHDebug::*handler)()) {
    connectCommand(*action, where(action->objectName() + QStringLiteral("_Click")),
                   [this, handler] { (this->*handler)(); }, nullptr, this);
  };

  QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
  file->setObjectName(QStringLiteral("mnuFile"));
  mnuConnectToNewServer_ = addNamedItem(file, "mnuConnectToNewServer", QStringLiteral("Connect to new server"));
  plain(mnuConnectToNewServer_, &frmSSHDebug::mnuConnectToNewServer_Click);
  file->addSeparator();
  mnuAlwaysOnTop_ = addNamedItem(file, "mnuAlwaysOnTop", QStringLiteral("Always on top"));
  checkable(mnuAlwaysOnTop_, &frmSSHDebug::mnuAlwaysOnTop_Click);
  file->addSeparator();
  mnuExit_ = addNamedItem(file, "mnuExit", QStringLiteral("E&xit"));
  plain(mnuExit_, &frmSSHDebug::mnuExit_Click);

  QMenu* edit = menuBar()->addMenu(QStringLiteral("Edit"));
  edit->setObjectName(QStringLiteral("mnuEdit"));
  mnuOptions_ = addNamedItem(edit, "mnuOptions", QStringLiteral("Options"));
  plain(mnuOptions_, &frmSSHDebug::mnuOptions_Click);
  edit->addSeparator();
  mnuSelectAll_ = addNamedItem(edit, "mnuSelectAll", QStringLiteral("Copy all"));
  plain(mnuSelectAll_, &frmSSHDebug::mnuSelectAll_Click);
  mnuCopy_ = addNamedItem(edit, "mnuCopy", QStringLiteral("Copy selected text"));
  mnuCopy_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  plain(mnuCopy_, &frmSSHDebug::mnuCopy_Click);
  edit->addSeparator();
  mnuPauseAll_ = addNamedItem(edit, "mnuPauseAll", QStringLiteral("Pause auto scrolling"));
  checkable(mnuPauseAll_, &frmSSHDebug::mnuPauseAll_Click);
  mnuSetColor_ = addNamedItem(edit, "mnuSetColor", QStringLiteral("Highlight selected text"));
  plain(mnuSetColor_, &frmSSHDebug::mnuSetColor_Click);
  edit->addSeparator();
  mnuClearSSH_ = addNamedItem(edit, "mnuClearSSH", QStringLiteral("Clear output"));
  mnuClearSSH_->setShortcut(QKeySequence(Qt::Key_F1));
  plain(mnuClearSSH_, &frmSSHDebug::mnuClearSSH_Click);
  mnuReload_ = addNamedItem(edit, "mnuReload", QStringLiteral("Reload"));
  mnuReload_->setShortcut(QKeySequence(Qt::Key_F2));
  plain(mnuReload_, &frmSSHDebug::mnuReload_Click);

  QMenu* view = menuBar()->addMenu(QStringLiteral("View"));
  view->setObjectName(QStringLiteral("mnuView"));
  const QList<LogItem>& logs = logItems();
  for (int i = 0; i < logs.size(); ++i) {
    QAction* action = addNamedItem(view, logs[i].name, QString::fromLatin1(logs[i].caption));
    action->setCheckable(true);
    action->setEnabled(logs[i].file != nullptr);
    connectCommand(*action, where(action->objectName() + QStringLiteral("_Click")), [this, action, i] {
      action->setChecked(!action->isChecked());
      followLogItem(i);
    }, nullptr, this);
    viewItems_ << action;
  }
  viewItems_.first()->setChecked(true);

  QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
  help->setObjectName(QStringLiteral("mnuHelpMenu"));
  mnuHelp_ = addNamedItem(help, "mnuHelp", QStringLiteral("Help"));
  plain(mnuHelp_, &frmSSHDebug::mnuHelp_Click);
  help->addSeparator();
  mnuAbout_ = addNamedItem(help, "mnuAbout", QStringLiteral("About"));
  plain(mnuAbout_, &frmSSHDebug::mnuAbout_Click);

  // Never in the menu bar: the pane's right button opens it.
  mnuPopup_ = new QMenu(this);
  mnuPopup_->setObjectName(QStringLiteral("mnuPopup"));
  mnuPopupCopySelectedText_ = addNamedItem(mnuPopup_, "mnuPopupCopySelectedText", QStringLiteral("Copy selected text"));
  plain(mnuPopupCopySelectedText_, &frmSSHDebug::mnuCopy_Click);
  mnuPopupCopyAll_ = addNamedItem(mnuPopup_, "mnuPopupCopyAll", QStringLiteral("Copy all"));
  plain(mnuPopupCopyAll_, &frmSSHDebug::mnuSelectAll_Click);
  mnuPopup_->addSeparator();
  mnuPopupPauseAutoScrolling_ =
      addNamedItem(mnuPopup_, "mnuPopupPauseAutoScrolling", QStringLiteral("Pause auto scrolling"));
  checkable(mnuPopupPauseAutoScrolling_, &frmSSHDebug::mnuPauseAll_Click);
  mnuPopup_->addSeparator();
  mnuPopupSelectColorOfSelectedText_ =
      addNamedItem(mnuPopup_, "mnuPopupSelectColorOfSelectedText", QStringLiteral("Highlight selected text"));
  plain(mnuPopupSelectColorOfSelectedText_, &frmSSHDebug::mnuSetColor_Click);
  mnuPopup_->addSeparator();
  mnuPopupClearOutput_ = addNamedItem(mnuPopup_, "mnuPopupClearOutput", QStringLiteral("Clear output"));
  plain(mnuPopupClearOutput_, &frmSSHDebug::mnuClearSSH_Click);
}

frmSSHConnProps& frmSSHDebug::connectionDialog() {
  if (!connProps_) {
    connProps_ = new frmSSHConnProps([this] { myFinalExit(this, true); });
    connProps_->setParent(this, connProps_->windowFlags());
  }
  return *connProps_;
}

void frmSSHDebug::LoadSettings() {
  const TailwickSettings s = readTailwickSettings();
  runStep(where("LoadSettings"), [&] {
    // Values out of range fall back to the first run's.
    const TailwickSettings design;
    const TwipsRect fresh{outerGeometryTwips(this).left, double(design.top), double(design.width),
                          double(design.height)};
    TwipsRect place = fresh;
    if (s.left) place.left = *s.left;
    place.top = s.top;
    place.width = s.width;
    place.height = s.height;
    const TwipsSize least = mainWindowLayout({0, 0}).window;
    setLeastSizeTwips(this, least.width, least.height, SizeMeasure::Inside);
    restoreOuterGeometryTwips(this, place, fresh);
  });
  runStep(where("LoadSettings"), [&] {
    mnuAlwaysOnTop_->setChecked(!s.topMost);
    mnuAlwaysOnTop_Click();
  });
  lForeColor = s.foreColor;
  lBackColor = s.backColor;
  lHighlightColor = s.highlightColor;
}

void frmSSHDebug::SaveSettings() {
  TailwickSettings s;
  runStep(where("SaveSettings"), [&] {
    const TwipsRect place = outerGeometryTwips(this);
    s.left = static_cast<int>(place.left);
    s.top = static_cast<int>(place.top);
    s.width = static_cast<int>(place.width);
    s.height = static_cast<int>(place.height);
  });
  s.topMost = mnuAlwaysOnTop_->isChecked();
  s.foreColor = lForeColor;
  s.backColor = lBackColor;
  s.highlightColor = lHighlightColor;
  writeTailwickSettings(s);
}

void frmSSHDebug::mnuAlwaysOnTop_Click() {
  runStep(where("mnuAlwaysOnTop_Click"), [&] {
    mnuAlwaysOnTop_->setChecked(!mnuAlwaysOnTop_->isChecked());
    // A window's flags change only while it is hidden; it keeps its place
    // and size.
    const bool shown = isVisible();
    const QRect place = geometry();
    setWindowFlag(Qt::WindowStaysOnTopHint, mnuAlwaysOnTop_->isChecked());
    if (shown) {
      setGeometry(place);
      show();
    }
  });
}

void frmSSHDebug::mnuOptions_Click() {
  runStep(where("mnuOptions_Click"), [&] {
    if (!options_) options_ = new frmOptions(*this);
    options_->show();
    options_->raise();
  });
}

void frmSSHDebug::mnuHelp_Click() {
  runStep(where("mnuHelp_Click"), [&] {
    if (!help_) help_ = new frmHelp(this);
    help_->show();
    help_->raise();
  });
}

void frmSSHDebug::mnuAbout_Click() {
  runStep(where("mnuAbout_Click"), [&] { showTailwickAbout(); });
}

void frmSSHDebug::mnuExit_Click() { myFinalExit(this, true); }

void frmSSHDebug::closeEvent(QCloseEvent* event) {
  event->accept();
  myFinalExit(this, true);
}

void frmSSHDebug::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Form_Resize();
}

void frmSSHDebug::Form_Resize() {
  runStep(where("Form_Resize"), [&] { applyLayout(this, txtOutput_, mainWindowLayout); });
}

}  // namespace vxa::tailwick
