#pragma once
// The View menu's "Phrase Languages", one item per language of the
// phrase-server files the last compile found. Choosing one switches the
// phrase language and recompiles; the rule lives in PhraseLanguage.h, this
// class answers what the switch asks for (PhraseLanguageHost).
#include "compile/PhraseLanguage.h"
#include "platform/requiredcallback.h"
#include "shell/Workbench.h"

#include <QList>
#include <QObject>
#include <memory>

class QAction;
class QMenu;

namespace vxa {

class CompileCommands;
struct Documents;
class EditorManager;
class ExtraTabs;

struct PhraseLanguageParts {
  CompileCommands& compile;
  ExtraTabs& extras;
  // Whether anything is unsaved, and the marks and buttons that follow it.
  EditorManager& editors;
  // No phrase language is offered while no phrase server is open.
  Documents& documents;
};

class PhraseLanguageCommands : public QObject, public PhraseLanguageHost {
public:
  PhraseLanguageCommands(const Workbench& bench, const PhraseLanguageParts& parts);

  // Nothing to choose from until a compile has found the phrase servers;
  // opening another document takes the choice away again.
  void setEnabled(bool enabled);
  // Rebuilds the items from the phrase-server files found; item i carries
  // its locale id as the property "Tag".
  void ConstructMenuOfAvailablePhraseServerLanguages(const QStringList& arrFiles);
  void mnuPhraseLanguageList_Click(int index);

  // --- PhraseLanguageHost --------------------------------------------------------------------
  // Drops every editor's edits: the script is read again from the server,
  // the other editors are replaced by the recompile.
  void discardPendingEdits() override;
  void checkLanguageItem(int index) override;
  void removePhraseTab() override;
  void FlushLocalFiles() override;
  void recompile() override;
  void enablePhraseLanguages() override { setEnabled(true); }

private:
  QAction* addPhraseLanguageItem(int index);

  Workbench bench_;
  PhraseLanguageParts parts_;
  QMenu* mnuPhraseLanguages_;
  QList<QAction*> mnuPhraseLanguageList_;
};

std::unique_ptr<PhraseLanguageCommands> installPhraseLanguageCommands(const Workbench& bench,
                                                                      const PhraseLanguageParts& parts);

}  // namespace vxa
