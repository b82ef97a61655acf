#include "mainwindow/Form1.h"

#include "shell/Module1.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

namespace vxa {
namespace {
QPointer<Form1> instance;
}

Form1::Form1() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("VXA Studio Quindle"));

  mnuFile_ = menuBar()->addMenu(QStringLiteral("&File"));
  mnuFile_->setObjectName(QStringLiteral("mnuFile"));
  mnuFileChangeHistory_ = mnuFile_->addAction(QStringLiteral("View file change history"));
  mnuFileChangeHistory_->setObjectName(QStringLiteral("mnuFileChangeHistory"));
  mnuFileChangeHistory_->setShortcut(QKeySequence(Qt::Key_F12));
  mnuShowGraph_ = mnuFile_->addAction(QStringLiteral("Show graph of current conversation"));
  mnuShowGraph_->setObjectName(QStringLiteral("mnuShowGraph"));
  mnuShowGraph_->setEnabled(false);
  mnuFile_->addSeparator();
  mnuExit_ = mnuFile_->addAction(QStringLiteral("Exit"));
  mnuExit_->setObjectName(QStringLiteral("mnuExit"));
  connect(mnuExit_, &QAction::triggered, this, &Form1::mnuExit_Click);

  timeShutdown_ = new QTimer(this);
  timeShutdown_->setObjectName(QStringLiteral("timeShutdown"));
  timeShutdown_->setInterval(500);
  connect(timeShutdown_, &QTimer::timeout, this, &Form1::timeShutdown_Timer);
}

void Form1::setFileChangeHistoryEnabled(bool enabled) { mnuFileChangeHistory_->setEnabled(enabled); }
void Form1::setShowGraphEnabled(bool enabled) { mnuShowGraph_->setEnabled(enabled); }

void Form1::loadUpMainForm() {}

void Form1::showMainForm() { show(); }

bool Form1::anyEditorModified() { return false; }

bool Form1::saveAll(bool) { return true; }

void Form1::saveSettings() {}

void Form1::closeEvent(QCloseEvent* event) {
  event->ignore();
  timeShutdown_->start();
}

void Form1::timeShutdown_Timer() {
  timeShutdown_->stop();
  myFinalExit(true);
}

void Form1::mnuExit_Click() { myFinalExit(true); }

Form1& form1() {
  if (!instance) instance = new Form1();
  return *instance;
}

bool form1Exists() { return !instance.isNull(); }

}  // namespace vxa
