#pragma once
// The grammar compile as the main window offers it: the File menu's
// "Compile ABNF files to GRXML", the silent compile the full check runs,
// the included grammars a compile adds to the lists, the Stop command that
// ends a compile's converter, and the answers the
// grammar compile asks for (GrammarHost): the extra tabs, the saves, the
// progress window, the transfers and the server's shell.
#include "compile/GrammarHost.h"
#include "shell/Workbench.h"

#include <QObject>
#include <memory>

class QAction;

namespace vxa {
namespace phrasetester {
class StopKeyFilter;
}

class DocumentSaving;
struct Documents;
class ExtraTabs;
class RelatedFiles;

struct GrammarParts {
  ExtraTabs& extras;
  DocumentSaving& saving;
  RelatedFiles& related;
  // An included file fetched renews the common grammar's compare copy.
  Documents& documents;
};

class GrammarCommands : public QObject, public GrammarHost {
public:
  GrammarCommands(const Workbench& bench, const GrammarParts& parts);
  ~GrammarCommands() override;

  void mnuCompileABNFFiles_Click();
  void CompileAllOpenABNFFiles(bool bSilent = false);
  // Adds the ABNF sources of included grammars to the included list.
  void LoadABNFGrammarFiles();

  // --- GrammarHost ---------------------------------------------------------------------------
  QList<ExtraTab> extraTabs() override;
  QString strFindOpenFileByName(const QString& strFileName, int& iTab) const override;
  bool bIsExtraTab(int iTab) const override;
  void replaceTabText(int iTab, const QString& strText) override;
  bool SaveAll(bool bArchive) override;
  void showProgress() override;
  void progress(const QString& strLine) override;
  void hideProgress() override;
  bool upload(const QString& strLocalPath, const QString& strServerPath) override;
  void runServerCommand(const QString& strCommand, int lMaxSeconds) override;
  void showTextFile(const QString& strLocalPath, const QString& strShownName) override;

  // "Stop ABNF compile": enabled while a compile runs.
  QAction& stopItem() const { return *stop_; }

private:
  Workbench bench_;
  GrammarParts parts_;
  QAction* stop_ = nullptr;
  std::unique_ptr<phrasetester::StopKeyFilter> stopKey_;
};

// The progress line of a compile the user stopped.
inline const QString kGrammarCompileStoppedText = QStringLiteral("The ABNF compile was stopped.");

std::unique_ptr<GrammarCommands> installGrammarCommands(const Workbench& bench, const GrammarParts& parts);

}  // namespace vxa
