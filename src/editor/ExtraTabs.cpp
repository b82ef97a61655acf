#include "editor/ExtraTabs.h"

#include "editor/MainWindowSteps.h"
#include "editor/ActiveEditor.h"
#include "editor/DocumentRules.h"
#include "editor/EditorTabStrip.h"
#include "editor/OpenFileLookup.h"
#include "editor/WorkingCopyText.h"
#include "platform/codeeditor.h"
#include "platform/editorfactory.h"
#include "platform/errorstep.h"
#include "remote/ServerFiles.h"
#include "remote/ServerPaths.h"
#include "shell/MainWindowSettings.h"
#include "shell/Module1.h"
#include "shell/RegistryAPI.h"
#include "shell/RegistryProfileStore.h"
#include "shell/cTooltip.h"

#include <QFileInfo>
#include <cstdlib>

namespace vxa {
namespace {

ProcedureName procedure(const char* name) {
  return mainWindowProcedure(QString::fromLatin1(name));
}

QString phraseProfileKey() { return kProductSettingsKey + QLatin1Char('\\') + kPhraseProfileSubkey; }

const QString kElementName = QStringLiteral("codeMaxBonus");

}  // namespace

ExtraTabs::ExtraTabs(const ExtraTabsParts& parts, ExtraTabsHost& host)
    : tabs_(parts.tabs),
      script_(parts.script),
      phrase_(parts.phrase),
      editorParent_(parts.editorParent),
      factory_(parts.factory),
      files_(parts.files),
      host_(host),
      windowList_(parts.windowMenu, parts.tabs) {
  CodeEditor* spare = factory_.create(kElementName, &editorParent_, EditorSetup{});
  spare->setProperty("Index", 0);
  spare->hide();
  codeMaxBonus_.emplace_back(spare);
  host_.connectEditor(spare);
}

CodeEditor* ExtraTabs::codeMaxBonus(int index) const {
  if (index < 0 || index >= codeMaxBonusCount()) return nullptr;
  return codeMaxBonus_[static_cast<size_t>(index)].data();
}

int ExtraTabs::codeMaxBonusCount() const { return static_cast<int>(codeMaxBonus_.size()); }

QList<CodeEditor*> ExtraTabs::extraEditors() const {
  QList<CodeEditor*> editors;
  for (const auto& element : codeMaxBonus_)
    if (element) editors << element.data();
  return editors;
}

QList<CodeEditor*> ExtraTabs::allTabEditors() const { return QList<CodeEditor*>{&script_, &phrase_} + extraEditors(); }

int ExtraTabs::extraTabCount() const {
  int extras = 0;
  for (int tab = 1; tab <= tabs_.tabCount(); ++tab)
    if (tabs_.document(tab) == TabDocument::Extra) ++extras;
  return extras;
}

void ExtraTabs::showEditorOfSelectedTab(bool takeFocus) {
  CodeEditor* shown = activeEditor(tabs_);
  if (!shown) return;
  for (CodeEditor* editor : allTabEditors())
    if (editor != shown) editor->hide();
  shown->setEnabled(true);
  shown->show();
  shown->raise();
  if (takeFocus) shown->setFocus();
  shown->refresh();
}

// --- The editor array ---------------------------------------------------------------------

void ExtraTabs::loadPhraseProfile(CodeEditor* editor) {
  if (!bRegKeyExists(HKEY_LOCAL_MACHINE, phraseProfileKey())) return;
  editor->loadProfile(RegistryProfileStore(phraseProfileKey()));
}

void ExtraTabs::addEditorTool(CodeEditor* editor) {
  cTooltip& tips = host_.objTooltip();
  tips.Create(editorParent_.window());
  // The hover handling sets the texts; until then the editor shows no tip
  // (the wrapper would otherwise name it "Tool" and a number).
  if (tips.AddTool(editor, QString())) tips.setToolText(editor, QString());
}

void ExtraTabs::CreateNewBonusCodeMaxControl(int iControlCount) {
  const ProcedureName where = procedure("CreateNewBonusCodeMaxControl");
  runStep(where, [&] {
    if (!bRegKeyExists(HKEY_LOCAL_MACHINE, phraseProfileKey())) CreateRegKey(HKEY_LOCAL_MACHINE, phraseProfileKey());
  });
  CodeEditor* element = nullptr;
  runStep(where, [&] {
    if (iControlCount < 0) throw RuntimeError(errnum::kNoControlArrayElement);
    if (codeMaxBonus(iControlCount)) throw RuntimeError(errnum::kObjectAlreadyLoaded);
    EditorSetup setup;
    setup.language = host_.languageFor(LanguageKind::Phrase);
    element = factory_.create(kElementName, &editorParent_, setup);
    element->setProperty("Index", iControlCount);
    element->hide();
    if (codeMaxBonusCount() <= iControlCount) codeMaxBonus_.resize(static_cast<size_t>(iControlCount) + 1);
    codeMaxBonus_[static_cast<size_t>(iControlCount)] = element;
    host_.connectEditor(element);
  });
  if (!element) return;
  runStep(where, [&] { host_.placeEditor(element); });
  runStep(where, [&] { loadPhraseProfile(element); });
  runStep(where, [&] { addEditorTool(element); });
}

CodeEditor* ExtraTabs::bonusEditorForNewTab(int element) {
  if (CodeEditor* existing = codeMaxBonus(element)) {
    loadPhraseProfile(existing);
    return existing;
  }
  CreateNewBonusCodeMaxControl(element);
  CodeEditor* created = codeMaxBonus(element);
  if (!created) throw RuntimeError(errnum::kNoControlArrayElement);
  return created;
}

ExtraTabs::NewExtra ExtraTabs::loadIntoNextElement(const QString& serverPath, const QString& localPath) {
  const int element = extraTabCount();
  CodeEditor* editor = bonusEditorForNewTab(element);
  editor->setTag(serverPath);
  editor->setLanguage(host_.languageFor(languageForExtension(upperExtension(localPath))));
  loadWorkingCopy(*editor, localPath, files_, serverPath);
  return {element, editor};
}

int ExtraTabs::addTabOf(const NewExtra& extra, const QString& caption, int image, const QString& serverPath) {
  return tabs_.addTab(QStringLiteral("TAB") + QString::number(extra.element + 3), caption, image, extra.editor,
                      TabDocument::Extra, serverPath);
}

// --- Opening and closing -----------------------------------------------------------------------

void ExtraTabs::OpenBonusFiles(const QStringList& inheritedPaths, const QStringList& includedPaths) {
  const ProcedureName where = procedure("OpenBonusFiles");
  CloseAllBonusFiles();
  auto openFrom = [&](const QStringList& paths, bool included) {
    for (const QString& serverPath : paths) {
      runStep(where, [&] {
        if (serverPath.isEmpty()) return;
        const QString local = files_.strGetLocalPathFromRemotePath(serverPath);
        // A kept mirror copy shows what the server holds now, unless it
        // holds text the server has not got; a missing one is fetched.
        if (!local.isEmpty() && QFileInfo::exists(local)) {
          if (files_.openForEditing(serverPath).isEmpty()) return;
        } else {
          files_.myCopyFileRemoteToLocal(serverPath, local, true, false);
        }
        if (local.isEmpty() || !QFileInfo::exists(local)) return;
        if (included) host_.includedFileFetched(local);
        const NewExtra extra = loadIntoNextElement(serverPath, local);
        extra.editor->show();
        addTabOf(extra, shownFileName(serverPath), imageForIncludedFile(upperExtension(local)), serverPath);
      });
    }
  };
  openFrom(inheritedPaths, false);
  openFrom(includedPaths, true);
  // Only the selected tab's editor stays in view.
  runSilently([&] { showEditorOfSelectedTab(false); });
  host_.UpdateBookmarkSetting();
  windowList_.UpdateWindowFileList();
  runSilently([&] { host_.CheckSave(); });
}

void ExtraTabs::CloseAllBonusFiles() {
  windowList_.dropExtraItems();
  runSilently([&] { tabs_.selectTab(1); });
  for (int tab = tabs_.tabCount(); tab >= 1; --tab) {
    if (tabs_.document(tab) != TabDocument::Extra) continue;
    runSilently([&] {
      CodeEditor* editor = editorOfTab(tabs_, tab);
      const QString key = tabs_.key(tab);
      if (editor == codeMaxBonus(0)) {
        editor->clearUndo();
        editor->setModified(false);
        editor->hide();
      } else if (editor) {
        host_.objTooltip().RemoveTool(editor);
        for (auto& element : codeMaxBonus_)
          if (element == editor) element = nullptr;
        delete editor;
      }
      tabs_.removeTab(key);
    });
  }
  while (codeMaxBonus_.size() > 1 && !codeMaxBonus_.back()) codeMaxBonus_.pop_back();
}

void ExtraTabs::OpenNewBonusTab(const QString& strRemoteFilePath, int& lLine, bool bMoveToNewTab) {
  runStep(procedure("OpenNewBonusTab"), [&] {
    // A file is never open twice under the same name; the open one, with
    // its edits, is the one shown.
    if (const int openTab = tabOfFileName(tabs_, remoteFileName(strRemoteFilePath))) {
      if (bMoveToNewTab) tabs_.selectTab(openTab);
      return;
    }
    // A kept copy that holds text the server has not got is shown as it
    // stands, and marked, never fetched over.
    const QString local = files_.openForEditing(strRemoteFilePath);
    if (local.size() <= 1 || !QFileInfo::exists(local)) return;

    const NewExtra extra = loadIntoNextElement(strRemoteFilePath, local);
    CodeEditor* editor = extra.editor;
    editor->clearUndo();

    const int lines = editor->lineCount();
    if (lLine > lines) {
      lLine = lines - 1;
      editor->setFirstVisibleLine(std::abs(lines - 2));
    } else if (lLine > 2) {
      editor->setFirstVisibleLine(lLine - 1);
    } else if (lines > 0) {
      editor->setFirstVisibleLine(0);
    }
    if (lines > 0) editor->selectLine(lLine, true);

    const int tab = addTabOf(extra, shownFileName(strRemoteFilePath),
                             imageForQuickViewFile(upperExtension(local)), strRemoteFilePath);
    if (bMoveToNewTab) tabs_.selectTab(tab);
    host_.CheckSave();
  });
}

// --- What the grammar compile asks --------------------------------------------------------------

QList<OpenExtraTab> ExtraTabs::extraTabs() const {
  QList<OpenExtraTab> open;
  for (const auto& element : codeMaxBonus_) {
    // The spare keeps the path of its last file while it has no tab.
    const int tab = element ? tabs_.tabOfEditor(element.data()) : 0;
    if (tab > 0) open.append({tab, tabs_.serverPath(tab)});
  }
  return open;
}

bool ExtraTabs::bIsExtraTab(int iTab) const {
  return iTab >= 1 && iTab <= tabs_.tabCount() && tabs_.document(iTab) == TabDocument::Extra;
}

void ExtraTabs::replaceTabText(int iTab, const QString& strText) {
  CodeEditor* editor = editorOfTab(tabs_, iTab);
  if (!editor) return;
  editor->clearUndo();
  // The change reaches the window's marks and buttons through the editor's
  // connection.
  editor->setText(strText, true);
}

}  // namespace vxa
