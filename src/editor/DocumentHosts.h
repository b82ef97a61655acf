#pragma once
// What the documents' parts ask of the editing side: opening, saving and
// the extra tabs. What other subsystems do about a document they do on its
// announcements (Documents), not through these answers.
#include "editor/DocumentOpening.h"
#include "editor/DocumentSaving.h"
#include "editor/ExtraTabs.h"

namespace vxa {

class Editing;

class DocumentHosts : public SaveHost, public OpenHost, public ExtraTabsHost {
public:
  explicit DocumentHosts(Editing& editing) : editing_(editing) {}

  void scriptSavedAs(const QString& serverPath, const QString& fileName) override;
  void CheckSave() override;
  void resetJumpHistory() override;
  void closeExtraTabs() override;
  void openExtraTabs() override;
  bool fullPathInTitle() override;
  void setDocumentTitle(const QString& title) override;
  EditorLanguage* languageFor(LanguageKind kind) const override;
  void setNavigationTreeMenuEnabled(bool enabled) override;
  void setCurrentFileKind(int kind) override;
  void updateUndoRedoButtons() override;
  void connectEditor(CodeEditor* editor) override;
  void UpdateBookmarkSetting() override;
  cTooltip& objTooltip() override;
  void includedFileFetched(const QString& strLocalPath) override;

private:
  Editing& editing_;
};

}  // namespace vxa
