#pragma once
// What a compile run asks of the main window while it runs: progress lines,
// the window state that follows the result (error grid, navigation tree,
// language menu, phrase tab) and the steps that belong to other parts of
// the window (state tree, grammar files). The run itself decides nothing
// by looking at windows.
#include <QString>
#include <QStringList>

namespace vxa {

class CompileHost {
public:
  virtual ~CompileHost() = default;

  // The progress window's caption and a new last line of its status box.
  virtual void setProgressCaption(const QString& strCaption) = 0;
  virtual void progress(const QString& strLine) = 0;

  // Shows (with its menu item and a new layout) or hides the error grid.
  virtual void showErrorGrid(bool bShow) = 0;
  // Whether a compiled model is loaded: enables the navigation tree command
  // and shows or hides the vertical splitter by it.
  virtual void setNavigationTreeAvailable(bool bAvailable) = 0;
  // Starts the state tree from the root state.
  virtual void ConstructNewTree(const QString& strRootState) = 0;
  // Rebuilds the phrase-language menu from the files found.
  virtual void phraseLanguagesFound(const QStringList& arrPhraseServerFiles) = 0;
  // Opens the phrase server's mirror copy in tab 2 ("TAB2", caption = its
  // file name), clears its undo history and enables the language menu.
  // strLocalCopy is the copy the compile has just fetched; "" leaves the
  // fetch (or the test of a kept copy) to the tab.
  virtual void openPhraseServerTab(const QString& strPhrasePath, const QString& strLocalCopy) = 0;
  // Adds the ABNF sources of included grammars to the included list.
  virtual void LoadABNFGrammarFiles() = 0;
};

}  // namespace vxa
