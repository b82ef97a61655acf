#include "editor/DocumentHosts.h"

#include "editor/DocumentRules.h"
#include "editor/Editing.h"
#include "editor/EditorTabStrip.h"
#include "shell/ViewOptions.h"

#include <QMainWindow>

namespace vxa {

void DocumentHosts::scriptSavedAs(const QString& serverPath, const QString& fileName) {
  editing_.bench.tabs.setCaption(1, fileName);
  editing_.bench.window.setWindowTitle(openedFileTitle(fullPathInTitle(), serverPath, fileName));
}

void DocumentHosts::CheckSave() { editing_.CheckSave(); }
void DocumentHosts::resetJumpHistory() { editing_.back.Reset(); }
void DocumentHosts::closeExtraTabs() { editing_.extras.CloseAllBonusFiles(); }
void DocumentHosts::openExtraTabs() { editing_.OpenBonusFiles(); }
bool DocumentHosts::fullPathInTitle() { return editing_.bench.view.value(ViewOptions::FullPathInTitle); }
void DocumentHosts::setDocumentTitle(const QString& title) { editing_.bench.window.setWindowTitle(title); }
EditorLanguage* DocumentHosts::languageFor(LanguageKind kind) const { return editing_.parts.languages.of(kind); }

void DocumentHosts::setNavigationTreeMenuEnabled(bool enabled) {
  editing_.bench.view.setOffered(ViewOptions::NavigationTree, enabled);
}

void DocumentHosts::setCurrentFileKind(int kind) { editing_.iCurrentFileKind = kind; }
void DocumentHosts::updateUndoRedoButtons() { editing_.UpdateUndoRedoButtons(); }
void DocumentHosts::connectEditor(CodeEditor* editor) { editing_.connectEditor(editor); }
void DocumentHosts::UpdateBookmarkSetting() { emit editing_.documents.extraEditorsAdded(); }
cTooltip& DocumentHosts::objTooltip() { return editing_.parts.tooltip; }

void DocumentHosts::includedFileFetched(const QString& strLocalPath) {
  emit editing_.documents.includeFetched(strLocalPath);
}

}  // namespace vxa
