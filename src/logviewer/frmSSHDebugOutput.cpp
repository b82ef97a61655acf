// The output pane's commands: appending, following a log from the View
// menu, reloading, clearing, pausing, copying and highlighting, and the
// pane's popup menu.
#include "logviewer/OutputPane.h"
#include "logviewer/TailwickSettings.h"
#include "logviewer/frmSSHConnProps.h"
#include "logviewer/frmSSHDebug.h"
#include "platform/errorstep.h"
#include "platform/interaction.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

namespace vxa::tailwick {
namespace {

const QString kNoSelectionText = QStringLiteral("No text selected");

// The View items that Reload looks at, in the order it looks.
constexpr int kReloadOrder[] = {0, 2, 11, 1};

}  // namespace

bool frmSSHDebug::paused() const { return mnuPauseAll_->isChecked(); }

void frmSSHDebug::myLog(const QString& strString) {
  if (strString.isEmpty()) return;
  showPendingOutput();
  runStep(where("myLog"), [&] {
    txtOutput_->appendLog(strString, colorFromRef(lForeColor), colorFromRef(lBackColor), paused());
  });
}

bool frmSSHDebug::schedulePaneUpdate(bool streaming) {
  if (pending_.isEmpty()) return false;
  const int delay = nextUpdateDelay(sinceUpdate_.isValid() ? sinceUpdate_.elapsed() : kLongestRestMilliseconds,
                                    updateCost_, streaming);
  // An update already due sooner stays as it is.
  if (paneTimer_->isActive() && paneTimer_->remainingTime() <= delay) return delay == 0;
  paneTimer_->start(delay);
  return delay == 0;
}

void frmSSHDebug::outputWentQuiet() {
  // A pane update also leaves the session unread for a while: the output is
  // quiet only when nothing waits in the session now.
  if (Receiving) return;
  receivePass();
  if (lastPassBytes_ == 0) schedulePaneUpdate(false);
}

void frmSSHDebug::updatePane() {
  // Whatever waits in the session is taken first: the pane shows the newest
  // output, and the server, whose sending window a read opens again, goes
  // on sending while the pane is busy.
  if (!Receiving) receivePass();
  showUpdate();
}

void frmSSHDebug::showUpdate() {
  paneTimer_->stop();
  if (pending_.isEmpty() && !txtOutput_->appending()) return;
  QElapsedTimer cost;
  cost.start();
  bool more = false;
  runStep(where("myLog"), [&] {
    if (!txtOutput_->appending()) {
      // The update's cost is its slices' own, not the events between them.
      updateCost_ = 0;
      const ReceivedText received = pending_.take();
      txtOutput_->beginAppend(received.text, colorFromRef(lForeColor), colorFromRef(lBackColor), received.passedOver);
    }
    more = txtOutput_->appendSlice(kSliceCharacters, paused());
    // Painted now, so the cost of an update includes its painting.
    if (!more) txtOutput_->paintNow();
  });
  updateCost_ += cost.elapsed();
  if (more) {
    // The next slice in the next turn, after the events that wait.
    paneTimer_->start(0);
    return;
  }
  sinceUpdate_.start();
  // What came while the slices went in has its own update.
  schedulePaneUpdate(true);
}

void frmSSHDebug::showPendingOutput() {
  paneTimer_->stop();
  if (pending_.isEmpty() && !txtOutput_->appending()) return;
  QElapsedTimer cost;
  cost.start();
  runStep(where("myLog"), [&] {
    txtOutput_->finishAppend(paused());
    if (!pending_.isEmpty()) {
      const ReceivedText received = pending_.take();
      txtOutput_->appendLog(received.text, colorFromRef(lForeColor), colorFromRef(lBackColor), paused(),
                            received.passedOver);
    }
    // Painted now, so the cost of an update includes its painting.
    txtOutput_->paintNow();
  });
  updateCost_ = cost.elapsed();
  sinceUpdate_.start();
}

void frmSSHDebug::clearOutput() {
  pending_.clear();
  fallbackSaid_ = false;
  txtOutput_->clearPane();
}

void frmSSHDebug::ClearViewChecks() {
  for (QAction* action : viewItems_) action->setChecked(false);
}

void frmSSHDebug::followLogItem(int index) {
  const LogItem& log = logItems().at(index);
  if (!log.file) return;
  const ProcedureName here = where(QString::fromLatin1(log.name) + QStringLiteral("_Click"));
  runStep(here, [&] {
    ClearViewChecks();
    viewItems_.at(index)->setChecked(true);
  });
  // Stops the command that runs in the shell.
  runStep(here, [&] { stopFollowing(); });
  runStep(here, [&] { txtInput_->setText(followCommandForItem(log)); });
  runStep(here, [&] { setWindowTitle(captionForItem(sessionHost_, log)); });
  runStep(here, [&] {
    const QString file = singleFileOf(log);
    startFollowing(file.isEmpty() ? logPath(log).toUtf8() : file.toUtf8(), file.isEmpty());
    clearOutput();
    SendBtn_Click();
  });
}

void frmSSHDebug::mnuReload_Click() {
  for (int index : kReloadOrder) {
    if (viewItems_.at(index)->isChecked()) {
      followLogItem(index);
      return;
    }
  }
}

void frmSSHDebug::mnuClearSSH_Click() {
  runStep(where("mnuClearSSH_Click"), [&] { clearOutput(); });
}

void frmSSHDebug::mnuPauseAll_Click() {
  runStep(where("mnuPauseAll_Click"), [&] { mnuPauseAll_->setChecked(!mnuPauseAll_->isChecked()); });
}

void frmSSHDebug::mnuCopy_Click() {
  runStep(where("mnuCopy_Click"), [&] {
    const QTextCursor selection = txtOutput_->textCursor();
    if (!selection.hasSelection()) {
      msgBox(kNoSelectionText);
      return;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // The document ends its lines with paragraph separators.
    clipboard->setText(selection.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
  });
}

void frmSSHDebug::mnuSelectAll_Click() {
  runStep(where("mnuSelectAll_Click"), [&] {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    const QString all = txtOutput_->toPlainText();
    if (!all.isEmpty()) clipboard->setText(all);
  });
}

void frmSSHDebug::mnuSetColor_Click() {
  runStep(where("mnuSetColor_Click"), [&] {
    if (!txtOutput_->colourSelection(colorFromRef(lHighlightColor))) msgBox(kNoSelectionText);
  });
}

void frmSSHDebug::txtOutput_MouseDown(const QPoint& globalPosition) {
  runStep(where("txtOutput_MouseDown"), [&] {
    const bool selected = txtOutput_->textCursor().hasSelection();
    mnuPopupCopySelectedText_->setEnabled(selected);
    mnuPopupSelectColorOfSelectedText_->setEnabled(selected);
    mnuPopupPauseAutoScrolling_->setChecked(paused());
    mnuPopup_->popup(globalPosition);
  });
}

}  // namespace vxa::tailwick
