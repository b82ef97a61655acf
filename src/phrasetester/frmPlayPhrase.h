#pragma once
// The phrase tester's window: the list of runnable entries, the code pane,
// the property bag, the output pane and the hidden wave queue. The logic
// lives in PhraseTester, the menus, toolbar and busy state in
// PlayPhraseCommands, the code pane's context menu in CodePaneMenu and the
// settings in PlayPhraseSettings; this window lays out its panes, gathers
// values and shows results.
#include "phrasetester/JavaScriptCheck.h"
#include "phrasetester/PhraseTester.h"
#include "phrasetester/PlayPhraseSettings.h"
#include "phrasetester/frmGetDateTime.h"
#include "shell/LanguageCodes.h"

#include <QMainWindow>
#include <functional>

class QListWidget;
class QPushButton;
class QTextEdit;
class QFrame;

namespace vxa {
class CodeEditor;
class EditorLanguage;
class Grid;
}  // namespace vxa

namespace vxa::phrasetester {

class CodePaneMenu;
class PlayPhraseCommands;
class StopKeyFilter;

inline const QString kReloadQuestion = QStringLiteral(
    "One or more functions have been edited - all edits will be replaced with code from the conversation - are you "
    "sure you want to reload all functions?");
inline const QString kExitQuestion =
    QStringLiteral("One or more functions have been edited - all edits will be lost - are you sure you want to exit?");
inline const QString kDiscardQuestion = QStringLiteral(
    "There are unsaved edits to the current function - are you sure you want to discard them and load another "
    "function?");
inline const QString kNotLoadedText = QStringLiteral("Funtion not found loaded in script control.");
inline const QString kUpdatedText = QStringLiteral("[INFO] Function updated in local script control");
inline const QString kBusyText = QStringLiteral("The phrase tester is busy - wait until the current run ends.");

// The conversation open in the main window and its phrase language.
struct PlayPhraseConversation {
  QString scriptPath;
  QString language = kDefaultPhraseLanguage;
};

// What the tester reads of the main window when it loads and reloads. The
// functions are asked at every load, so each load takes what is open then.
struct PlayPhraseContext {
  std::function<ProgramInputs()> programInputs;
  std::function<PlayPhraseConversation()> conversation;
  // The phrase-server language of the code pane and the immediate window.
  std::function<EditorLanguage*()> phraseLanguage;
  ServerFiles* files = nullptr;
  const ScriptModel* model = nullptr;
};

class frmPlayPhrase : public QMainWindow {
  Q_OBJECT
public:
  explicit frmPlayPhrase(PlayPhraseContext context, QWidget* parent = nullptr);
  ~frmPlayPhrase() override;

  QString strResponseScriptRoot;
  QString strCurrentConversationName;
  QString strCurrentResponseFilePath;

  // The engine, the script object and the property bag behind the window.
  PhraseTester& tester() { return *tester_; }

  void Form_Load();
  // False when the user kept the window open.
  bool Form_Unload();
  void myLog(const QString& strString, qint64 lColor = 0);
  void LoadAllPhrases();
  bool bEditsMadeToPhrases() const;
  // Pushes the pane's edit into the engine; false when it was not pushed
  // (reported, naming the entry, and whether a run that was to follow did
  // not start).
  bool cmdSave_Click(bool runFollows = false);
  void mnuRunFunction_Click();
  void cmdPlay();
  // The toolbar's check of the code pane's text, logged to the output pane.
  void javaScriptCheck();
  void Form_Resize();
  // Loaded from Form_Load until a close that was not cancelled.
  bool loaded() const { return loaded_; }

  // --- Response files and the response test (frmPlayPhraseResponses.cpp) ---
  void cmdSavePropBag_Click();
  void cmdLoadPropBag_Click();
  // False when nothing or not everything was written.
  bool SaveResponseFile(const QString& strPath, bool bIncludeOutput);
  void LoadResponsesFromFile(const QString& strPath);
  void mnuRunPhraseResponseTest_Click();

  // --- The JavaScript check lent to the main window (frmPlayPhraseCheck.cpp) ---
  void LoadAllJavaCode();
  // The conversation functions the last LoadAllJavaCode found broken, with
  // their files and lines.
  const QList<FunctionFailure>& checkFailures() const { return checkFailures_; }
  bool bJavaScriptGood(QString& strCode, QString& strErrorDescription, int& lErrorLine,
                       const QString& strFunctionName = QString());
  // Ends a hidden load for the main window's check: the engine forgets the
  // program and what the check added.
  void unloadAfterCheck();

protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void buildControls();
  // strCurrentConversationName and strResponseScriptRoot from the
  // conversation open now.
  void readConversation();
  // A tester loaded while no conversation was open takes the one open now;
  // one loaded with a conversation keeps it until the next load.
  void takeConversationIfNone();
  PlayPhraseSettings currentSettings() const;
  void LoadSettings();
  void SaveSettings();
  void showEntry(int row);
  QString currentEntryName() const;
  // The output pane's text, lines ended by CR LF.
  QString outputText() const;
  void loadDefaultResponses();
  // The response test itself, while the window is busy.
  void responseTestBody();
  // Marks an entry as holding an edit pushed into the engine.
  void markPushed(int row);
  EditorLanguage* phraseLanguage() const;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragSplitter(QFrame* splitter, QPoint offset);

  PlayPhraseContext context_;
  std::unique_ptr<PhraseTester> tester_;
  Grid* gridPhrases_ = nullptr;
  Grid* gridProps_ = nullptr;
  CodeEditor* txtCode_ = nullptr;
  QTextEdit* txtOutput_ = nullptr;
  QListWidget* listPrompts_ = nullptr;
  QFrame* imgSplitter_Vertical_ = nullptr;
  QFrame* imgSplitter_Hor_ = nullptr;
  QPushButton *cmdClearPropBag_ = nullptr, *cmdLoadPropBag_ = nullptr, *cmdSavePropBag_ = nullptr,
              *cmdAddProp_ = nullptr;
  int verSplitter_ = kDesignVerSplitter;
  int horSplitter_ = kDesignHorSplitter;
  bool inResize_ = false;
  bool loaded_ = false;
  // The main window's check loads the phrases only to parse them.
  bool checkOnly_ = false;
  QList<FunctionFailure> checkFailures_;
  QFrame* dragging_ = nullptr;
  frmGetDateTime frmGetDateTime_{this};
  std::unique_ptr<JavaScriptCheck> check_;
  // Made after the panes and the tester they work on, and gone before them.
  std::unique_ptr<PlayPhraseCommands> commands_;
  std::unique_ptr<CodePaneMenu> codePaneMenu_;
  // Gone first: it watches the Stop item the commands own.
  std::unique_ptr<StopKeyFilter> stopKey_;
};

}  // namespace vxa::phrasetester
