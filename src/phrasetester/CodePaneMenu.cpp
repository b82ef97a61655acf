#include "phrasetester/CodePaneMenu.h"

#include "shell/Command.h"
#include "phrasetester/CodePanePrompts.h"
#include "phrasetester/PhraseRun.h"
#include "phrasetester/PhraseTester.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/interaction.h"
#include "platform/menuitems.h"
#include "remote/ServerFiles.h"
#include "scriptmodel/PromptLookup.h"
#include "scriptmodel/PromptWording.h"
#include "shell/ProgramVariables.h"
#include "shell/frmTextView.h"
#include "phrasetester/TesterProcedure.h"

#include <QFileInfo>
#include <QMenu>

namespace vxa::phrasetester {

CodePaneMenu::CodePaneMenu(QWidget& window, CodeEditor& code, const ScriptModel* model, ServerFiles* files,
                           PhraseTester& tester, std::function<void()> paste)
    : QObject(&window), code_(code), model_(model), files_(files), tester_(tester) {
  // The press opens the tester's menu; the editor's own would open on top.
  code_.setBuiltInContextMenu(false);
  mnuPopupCodePage_ = new QMenu(&window);
  mnuPopupCodePage_->setObjectName(QStringLiteral("mnuPopupCodePage"));
  auto item = [this](const char* name, const char* caption, const std::function<void()>& command) {
    QAction* a = addNamedItem(mnuPopupCodePage_, name, QString::fromLatin1(caption));
    connectCommand(*a, testerProcedure((QByteArray(name) + "_Click").constData()), command, nullptr, this);
    return a;
  };
  mnuPopupFetchPromptText_ =
      item("mnuPopupFetchPromptText", "Fetch prompt text", [this] { mnuPopupFetchPromptText_Click(); });
  mnuPopupPlayWavFile_ = item("mnuPopupPlayWavFile", "Play prompt file", [this] { mnuPopupPlayWavFile_Click(); });
  mnuViewRawPromptINI_ =
      item("mnuViewRawPromptINI", "View raw PROMPT.INI file", [this] { mnuViewRawPromptINI_Click(); });
  mnuPopupCodePage_->addSeparator();
  item("mnuPopupPaste", "Paste", paste);
  connect(&code_, &CodeEditor::mouseMove, this, [this](int, int, int x, int y) { CodeViewMouseMove(x, y); });
  connect(&code_, &CodeEditor::mouseDown, this,
          [this](int button, int, int x, int y) { txtCode_MouseDown(button, x, y); });
}

QString CodePaneMenu::pressedPromptPath(QString* word) const {
  *word = code_.wordAt(code_.positionFromPoint(lastPress_));
  if (!model_ || !files_) return {};
  return strFetchPrompt(*model_, *files_, *word);
}

void CodePaneMenu::CodeViewMouseMove(int x, int y) {
  runStep(testerProcedure("CodeViewMouseMove", "(error):"), [&] {
    const QString word = code_.wordAt(code_.positionFromPoint(QPoint(x, y)));
    // Without a compiled conversation no word has a macro or a prompt behind it.
    const HoverLookups lookups{
        .macro = [this](const QString& w) { return model_ ? strFetchMacro(*model_, w) : QString(); },
        .promptPath = [this](const QString& w) {
          return model_ && files_ ? strFetchPrompt(*model_, *files_, w) : QString();
        }};
    QString hint;
    if (hoverText(word, lastHoverWord_, lookups, &hint)) code_.setToolTip(hint);
  });
}

void CodePaneMenu::txtCode_MouseDown(int button, int x, int y) {
  runStep(testerProcedure("txtCode_MouseDown", "(error):"), [&] {
    lastPress_ = QPoint(x, y);
    if (button != 2) return;
    QString word;
    const bool found = !pressedPromptPath(&word).isEmpty();
    mnuPopupPlayWavFile_->setEnabled(found);
    mnuPopupFetchPromptText_->setEnabled(found);
    mnuViewRawPromptINI_->setEnabled(found && !programVariables().bReadOnlyMode);
    mnuPopupCodePage_->popup(code_.viewport()->mapToGlobal(lastPress_));
  });
}

void CodePaneMenu::mnuPopupFetchPromptText_Click() {
  runStep(testerProcedure("mnuPopupFetchPromptText_Click"), [&] {
    QString word;
    const QString path = pressedPromptPath(&word);
    msgBox(fetchPromptText(word, path, path.isEmpty() ? QString() : strFetchPromptWording(*files_, path)));
  });
}

void CodePaneMenu::mnuPopupPlayWavFile_Click() {
  runStep(testerProcedure("mnuPopupPlayWavFile_Click", "(error):"), [&] {
    QString word;
    const QString path = pressedPromptPath(&word);
    if (path.isEmpty()) {
      msgBox(kNoPromptPath + word);
      return;
    }
    const QString local = files_->strOpenRemoteFileLocally(path, false, false);
    if (!isWaveFile(local)) {
      msgBox(kWaveNotCopied + path);
      return;
    }
    tester_.playWave(local);
  });
}

void CodePaneMenu::mnuViewRawPromptINI_Click() {
  runStep(testerProcedure("mnuViewRawPromptINI_Click"), [&] {
    QString word;
    const QString path = pressedPromptPath(&word);
    if (path.isEmpty()) {
      msgBox(kPromptNotCompiled);
      return;
    }
    const QString list = strPromptListPath(path);
    const QString local = files_->strGetLocalPathFromRemotePath(list);
    if (!local.isEmpty() && !QFileInfo::exists(local)) files_->myCopyFileRemoteToLocal(list, local, true, true);
    if (local.isEmpty() || !QFileInfo::exists(local)) {
      msgBox(kCouldNotFindFile + list);
      return;
    }
    showFileInTextView(local, list);
  });
}

}  // namespace vxa::phrasetester
