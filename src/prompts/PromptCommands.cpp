#include "prompts/PromptCommands.h"

#include "editor/EditorCommands.h"
#include "editor/PromptWave.h"
#include "phrasetester/CodePanePrompts.h"
#include "phrasetester/PhraseTester.h"
#include "phrasetester/frmPlayPhrase.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "prompts/PromptHost.h"
#include "prompts/PromptNaming.h"
#include "remote/LocalMirror.h"
#include "scriptmodel/PromptWording.h"
#include "remote/ServerFiles.h"
#include "shell/ProcedureNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vxa {
namespace {

ProcedureName procedure(const char* name) {
  return mainWindowProcedure(QString::fromLatin1(name));
}

}  // namespace

QString strWordUnderLastPress(PromptHost& host) {
  CodeEditor* editor = host.editors().activeEditor();
  if (!editor) return QString();
  return editor->wordAt(editor->positionFromPoint(host.lastPress()));
}

void mnuPopupFetchPromptText_Click(PromptHost& host) {
  runStep(procedure("mnuPopupFetchPromptText_Click"), [&] {
    const QString word = strWordUnderLastPress(host);
    const QString wave = host.promptWave(word);
    const QString wording = wave.isEmpty() ? QString() : strFetchPromptWording(host.files(), wave);
    msgBox(phrasetester::fetchPromptText(word, wave, wording));
  });
}

void mnuPopupPlayWavFile_Click(PromptHost& host) {
  runStep(procedure("mnuPopupPlayWavFile_Click"), [&] {
    const QString word = strWordUnderLastPress(host);
    const QString wave = host.promptWave(word);
    if (wave.isEmpty()) {
      msgBox(phrasetester::kNoPromptPath + word);
      return;
    }
    // A mirror copy that is already there plays without a transfer; the
    // path came from the server, so only a wave goes to the player.
    const QString local = host.files().strOpenRemoteFileLocally(wave, false, false);
    if (local.isEmpty() || !QFileInfo(local).isFile()) {
      msgBox(phrasetester::kWaveNotCopied + wave);
      return;
    }
    if (!bIsWaveFile(local)) {
      msgBox(kNotAWaveText + wave);
      return;
    }
    phrasetester::playWaveWith(phrasetester::configuredWavePlayer(), local);
  });
}

void mnuPopupEditPromptFile_Click() { msgBox(kComingSoonText); }

void mnuViewRawPromptINI_Click(PromptHost& host) {
  runStep(procedure("mnuViewRawPromptINI_Click"), [&] {
    const QString wave = host.promptWave(strWordUnderLastPress(host));
    if (wave.isEmpty()) {
      msgBox(phrasetester::kPromptNotCompiled);
      return;
    }
    // The viewing copy is fetched fresh: an earlier one would be shown as is.
    const QDir viewing(appPath(kViewingCopyFolderName));
    for (const QString& name : viewing.entryList(QDir::Files | QDir::Hidden))
      if (name.compare(kPromptListName, Qt::CaseInsensitive) == 0) QFile::remove(viewing.filePath(name));
    host.files().EditRemoteFile(strPromptListPath(wave), true);
  });
}

}  // namespace vxa
