#pragma once
// The extra editor tabs: the files a conversation includes or inherits, and
// files opened for a quick look. Each extra tab has an editor of its own
// from a growing array; element 0, the spare, exists from the start and is
// never destroyed, so the first extra file needs no new editor. Tabs are
// keyed "TAB" n from n = 3 on, in the order their editors were taken.
#include "editor/EditingQuestions.h"
#include "editor/ExtraFiles.h"
#include "editor/WindowFileList.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

class QMenu;
class QWidget;

namespace vxa {

class CodeEditor;
class EditorFactory;
class EditorLanguage;
class EditorTabStrip;
class ServerFiles;
class cTooltip;

// What the extra tabs ask of the main window.
class ExtraTabsHost : public virtual LanguageOfKind, public virtual SaveMarks {
public:
  virtual ~ExtraTabsHost() = default;
  // A new editor joins the window: its changes refresh the marks and
  // buttons, and it takes the lock and the editing commands.
  virtual void connectEditor(CodeEditor* editor) = 0;
  // A new editor takes the editor area's place at once, so it is never seen
  // anywhere else (over the toolbar or the tabs).
  virtual void placeEditor(CodeEditor* editor) = 0;
  // The bookmark margins follow the View option, new editors included.
  virtual void UpdateBookmarkSetting() = 0;
  // The window's tooltip wrapper, which shows the editors' hover texts.
  virtual cTooltip& objTooltip() = 0;
  // An included file's mirror copy has just been taken from the server.
  virtual void includedFileFetched(const QString& strLocalPath) = 0;
};

// An extra tab as the grammar compile sees it.
struct OpenExtraTab {
  int tab = 0;         // the tab's number in the tab strip
  QString serverPath;  // the file it shows
};

struct ExtraTabsParts {
  EditorTabStrip& tabs;
  // The editors of the script and the phrase server, which are no extras
  // but are laid out, locked and set up beside them.
  CodeEditor& script;
  CodeEditor& phrase;
  // Where new editors are placed.
  QWidget& editorParent;
  QMenu& windowMenu;
  EditorFactory& factory;
  ServerFiles& files;
};

class ExtraTabs {
public:
  // Creates the spare and the Windows menu's first item.
  ExtraTabs(const ExtraTabsParts& parts, ExtraTabsHost& host);

  // Element i of the array; nullptr when it does not exist.
  CodeEditor* codeMaxBonus(int index) const;
  // Number of elements, the spare included.
  int codeMaxBonusCount() const;
  // The elements that exist, in array order.
  QList<CodeEditor*> extraEditors() const;
  // The script's and phrase server's editors, then the extras.
  QList<CodeEditor*> allTabEditors() const;
  int extraTabCount() const;

  // Shows and raises the selected tab's editor and hides every other.
  void showEditorOfSelectedTab(bool takeFocus);

  // Adds array element iControlCount with the phrase profile and a tool.
  void CreateNewBonusCodeMaxControl(int iControlCount);
  // Replaces all extra tabs by these files, inherited ones first; a file
  // that cannot be fetched is passed over.
  void OpenBonusFiles(const QStringList& inheritedPaths, const QStringList& includedPaths);
  // Removes every extra tab; their unsaved edits are dropped. The spare
  // stays, empty of history and edits; the other editors are destroyed.
  void CloseAllBonusFiles();
  // Opens a server file in a new extra tab at a line (counted from 0; it may
  // be clamped to the file, also for the caller). A file whose name is open
  // already is not opened again; its tab is selected when bMoveToNewTab.
  void OpenNewBonusTab(const QString& strRemoteFilePath, int& lLine, bool bMoveToNewTab = false);

  // Registers an editor with the window's tooltip, with no text until the
  // hover handling sets one.
  void addEditorTool(CodeEditor* editor);

  // The extra tabs in the order of their editors.
  QList<OpenExtraTab> extraTabs() const;
  bool bIsExtraTab(int iTab) const;
  // Replaces a tab's text as an edit: no undo history, marked modified.
  void replaceTabText(int iTab, const QString& strText);

  WindowFileList& windowList() { return windowList_; }
  const WindowFileList& windowList() const { return windowList_; }

private:
  CodeEditor* bonusEditorForNewTab(int element);
  void loadPhraseProfile(CodeEditor* editor);
  struct NewExtra {
    int element;
    CodeEditor* editor;
  };
  // The next free element's editor showing a mirror copy (in the language
  // its extension calls for) and carrying the file's server path.
  NewExtra loadIntoNextElement(const QString& serverPath, const QString& localPath);
  // The element's tab, its number.
  int addTabOf(const NewExtra& extra, const QString& caption, int image, const QString& serverPath);

  EditorTabStrip& tabs_;
  CodeEditor& script_;
  CodeEditor& phrase_;
  QWidget& editorParent_;
  EditorFactory& factory_;
  ServerFiles& files_;
  ExtraTabsHost& host_;
  std::vector<QPointer<CodeEditor>> codeMaxBonus_;
  WindowFileList windowList_;
};

}  // namespace vxa
