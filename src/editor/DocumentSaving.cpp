#include "editor/DocumentSaving.h"

#include "editor/ActiveEditor.h"
#include "editor/DocumentRules.h"
#include "editor/MainWindowSteps.h"
#include "filehistory/FileArchive.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/interaction.h"
#include "platform/interactiongathering.h"
#include "remote/ConnectionDown.h"
#include "remote/LocalMirror.h"
#include "remote/RemoteJob.h"
#include "remote/ServerFiles.h"
#include "shell/ProgramVariables.h"

#include <QFile>
#include <QFileInfo>

namespace vxa {
namespace {

const QString kReadOnlyQuestionTail = QStringLiteral(" is marked read only.  Mark it read write and save?");
const QString kNoPhrasePathText = QStringLiteral(
    "Error, phrase server loaded but no file name registered in Form1.SaveFile().  Please report this problem.");
const QString kNoExtraPathText = QStringLiteral(
    "Error, associated file loaded but no file name registered in Form1.SaveFile().  Please report this problem.");
const QString kNotUploadedTail = QStringLiteral(
    " could not be uploaded to the server.  The text is kept in the editor and in the local copy, and the file "
    "stays marked as changed.");
const QString kSaveScriptPrompt = QStringLiteral("Server path to save this script to:");
const QString kSaveScriptTitle = QStringLiteral("Save script");
const QString kNotAServerFileText = QStringLiteral("Not a server file path: ");
const QString kReplaceOnServerTail = QStringLiteral(" already exists on the server.  Replace it?");
// The path, the middle, when the local copy came from the server or last
// went there (omitted when unknown), the tail.
const QString kChangedOnServerMiddle =
    QStringLiteral(" has changed on the server since it was opened or last saved here");
const QString kChangedOnServerTail = QStringLiteral(".  Overwrite the server's version with the text in the editor?");
const QString kGoneFromServerMiddle =
    QStringLiteral(" is no longer on the server since it was opened or last saved here");
const QString kGoneFromServerTail = QStringLiteral(".  Save the text in the editor there again?");

QString serverChangeQuestion(ServerFiles& files, const QString& serverPath, const QString& middle,
                             const QString& tail) {
  const QString since = files.whenMirrored(serverPath);
  return serverPath + middle + (since.isEmpty() ? QString() : QStringLiteral(" (") + since + u')') + tail;
}

// Someone else wrote or removed the server file since this copy was
// fetched or last saved: only the user can say whose version wins. False
// when the answer is to leave the server's file alone.
bool overwriteAllowed(ServerFiles& files, const QString& serverPath) {
  switch (files.changeSinceMirrored(serverPath)) {
    case ServerFileChange::Changed:
      return msgBox(serverChangeQuestion(files, serverPath, kChangedOnServerMiddle, kChangedOnServerTail),
                    Buttons::YesNo) == Answer::Yes;
    case ServerFileChange::Gone:
      return msgBox(serverChangeQuestion(files, serverPath, kGoneFromServerMiddle, kGoneFromServerTail),
                    Buttons::YesNo) == Answer::Yes;
    case ServerFileChange::Unchanged:
    case ServerFileChange::Unknown: break;
  }
  return true;
}

}  // namespace

DocumentSaving::Outcome DocumentSaving::saveDocument(CodeEditor& editor, const QString& serverPath, bool archive,
                                                     const QString& procedureName) {
  const ProcedureName where = mainWindowProcedure(procedureName, QStringLiteral("(error):"));
  // A second save started while this one waits for the server would write
  // the working copy that this one is uploading.
  const RemoteJob job(QStringLiteral("saving ") + serverPath);
  if (job.refusedAndShown()) return Outcome::NotSaved;
  QString local;
  // The editor holds the document: a working copy that has gone (emptied
  // with the mirror) is made again for it.
  const bool found = runStep(where, [&] {
    local = serverPath.isEmpty() ? QString() : files_.strGetLocalPathFromRemotePath(serverPath);
    if (local.isEmpty()) throw RuntimeError(errnum::kFileNotFound);
    makeWorkingCopy(local);
  });
  if (!found) return Outcome::NotSaved;
  // Asked before anything is written: a No leaves the edit in the editor,
  // still marked, and the server's file as it is.
  if (!overwriteAllowed(files_, serverPath)) return Outcome::NotSaved;

  if (!(QFile::permissions(local) & QFileDevice::WriteOwner)) {
    const QString question = QFileInfo(local).fileName() + kReadOnlyQuestionTail;
    if (msgBox(question, Buttons::YesNo) == Answer::No) return Outcome::Stop;
    const bool writable = runStep(where, [&] {
      if (!QFile::setPermissions(local, QFile::permissions(local) | QFileDevice::WriteOwner))
        throw RuntimeError(errnum::kPathFileAccess);
    });
    if (!writable) return Outcome::NotSaved;
  }

  if (!runStep(where, [&] { editor.saveFile(local); })) return Outcome::NotSaved;
  if (archive) UpdateFileArchiveInfo(local);

  bool uploaded = false;
  runStep(where, [&] { uploaded = files_.myCopyFileLocalToRemote(local, serverPath, true, true); });
  if (!uploaded) {
    editor.setModified(true);
    // A connection found down has been told once for the whole command.
    if (!connectionFoundDown()) msgBox(serverPath + kNotUploadedTail);
    return Outcome::NotSaved;
  }
  return Outcome::Saved;
}

DocumentSaving::Outcome DocumentSaving::saveScriptToNewServerPath(bool archive, const QString& procedureName) {
  ProgramVariables& g = programVariables();
  // The typed text stays where it is: it is saved under the path asked for,
  // and no file is loaded over it.
  const std::optional<QString> answer = interaction().input(kSaveScriptPrompt, kSaveScriptTitle, g.strConversationRoot);
  if (!answer || answer->isEmpty()) return Outcome::NotSaved;
  // Exactly as typed: blanks around a name are part of it.
  const QString serverPath = *answer;
  const QString local = isServerFilePath(serverPath) ? files_.strGetLocalPathFromRemotePath(serverPath) : QString();
  if (local.isEmpty()) {
    msgBox(kNotAServerFileText + serverPath);
    return Outcome::NotSaved;
  }
  if (files_.bRemoteFileExists(serverPath) && msgBox(serverPath + kReplaceOnServerTail, Buttons::YesNo) == Answer::No)
    return Outcome::NotSaved;
  const Outcome outcome = saveDocument(script_, serverPath, archive, procedureName);
  if (outcome == Outcome::Saved) {
    g.strCurrentScriptPath = serverPath;
    host_.scriptSavedAs(serverPath, QFileInfo(local).fileName());
  }
  return outcome;
}

DocumentSaving::Outcome DocumentSaving::saveDocumentOf(TabDocument document, CodeEditor& editor,
                                                       const QString& serverPath, bool archive,
                                                       const QString& procedureName) {
  if (!serverPath.isEmpty()) return saveDocument(editor, serverPath, archive, procedureName);
  switch (document) {
    case TabDocument::Script: return saveScriptToNewServerPath(archive, procedureName);
    case TabDocument::Phrase: msgBox(kNoPhrasePathText); break;
    case TabDocument::Extra: msgBox(kNoExtraPathText); break;
  }
  return Outcome::NotSaved;
}

bool DocumentSaving::saveTab(int tab, bool archive) {
  CodeEditor* editor = editorOfTab(tabs_, tab);
  if (!editor) return false;
  const Outcome outcome =
      saveDocumentOf(tabs_.document(tab), *editor, tabs_.serverPath(tab), archive, QStringLiteral("SaveFile"));
  // A No to the read-only question ends the save at once.
  if (outcome == Outcome::Stop) return false;
  host_.CheckSave();
  return outcome == Outcome::Saved;
}

bool DocumentSaving::SaveFile(bool bArchiveFile) {
  const int tab = tabs_.selectedTab();
  return tab != -1 && saveTab(tab, bArchiveFile);
}

bool DocumentSaving::SaveAll(bool bArchive) {
  const QString kProcedure = QStringLiteral("SaveAll");
  const ProgramVariables& g = programVariables();
  bool everythingSaved = true;
  // A failure met by many documents is said once per kind.
  MessageGathering notices;
  // False when the whole run is to stop (a No to the read-only question, or
  // the connection found down, which every later upload would meet).
  auto account = [&](Outcome outcome) {
    if (outcome != Outcome::Saved) everythingSaved = false;
    return outcome != Outcome::Stop && !connectionFoundDown();
  };

  // The script and the phrase server are saved even while their tabs are
  // away: their edits would otherwise be lost without a word.
  if (script_.modified() &&
      !account(saveDocumentOf(TabDocument::Script, script_, g.strCurrentScriptPath, bArchive, kProcedure)))
    return false;
  if (phrase_.modified() &&
      !account(saveDocumentOf(TabDocument::Phrase, phrase_, g.strCurrentPhrasePath, bArchive, kProcedure)))
    return false;
  for (int tab = 1; tab <= tabs_.tabCount(); ++tab) {
    if (tabs_.document(tab) != TabDocument::Extra) continue;
    CodeEditor* editor = editorOfTab(tabs_, tab);
    if (!editor || !editor->modified()) continue;
    if (!account(saveDocumentOf(TabDocument::Extra, *editor, tabs_.serverPath(tab), bArchive, kProcedure)))
      return false;
  }
  host_.CheckSave();
  return everythingSaved;
}

}  // namespace vxa
