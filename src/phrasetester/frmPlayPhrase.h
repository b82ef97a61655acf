#pragma once
// The phrase tester's window: the list of runnable entries, the code pane,
// the property bag, the output pane and the hidden wave queue, with the
// menus and toolbar that load, edit, check and run the phrase program.
// The logic lives in PhraseTester; this window gathers values and shows
// results. One busy state covers runs, loads, pushes and checks: while one
// is in progress the others are disabled.
#include "phrasetester/JavaScriptCheck.h"
#include "phrasetester/PhraseTester.h"

#include <QMainWindow>
#include <QMap>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class QListWidget;
class QPushButton;
class QTextEdit;
class QToolBar;
class QFrame;

namespace vxa {
class CodeEditor;
class EditorCommandHost;
class EditorCommands;
class EditorLanguage;
class Grid;
}  // namespace vxa

namespace vxa::phrasetester {

inline const QString kSettingsApp = QStringLiteral("VXAStudioQuindle");
inline const QString kSettingsSection = QStringLiteral("PlayPhraseForm");
// The wave player the tester's settings name; the default when none.
QString configuredWavePlayer();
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
  QString language = QStringLiteral("ENU");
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

  PhraseTester& tester() { return *tester_; }
  Grid& gridPhrases() { return *gridPhrases_; }
  Grid& gridProps() { return *gridProps_; }
  CodeEditor& txtCode() { return *txtCode_; }
  QTextEdit& txtOutput() { return *txtOutput_; }
  QAction* action(const QString& objectName) const;
  QAction* toolButton(const QString& key) const { return tools_.value(key); }

  void Form_Load();
  // False when the user kept the window open.
  bool Form_Unload();
  void myLog(const QString& strString, qint64 lColor = 0);
  void LoadAllPhrases();
  bool bEditsMadeToPhrases() const;
  void cmdSave_Click();
  void mnuRunFunction_Click();
  void cmdPlay();
  void Toolbar1_ButtonClick(const QString& key);
  void LoadSettings();
  void SaveSettings();
  void Form_Resize();
  bool busy() const { return busy_; }
  void CodeViewMouseMove(int x, int y);
  void txtCode_MouseDown(int button, int x, int y);
  void mnuPopupFetchPromptText_Click();
  void mnuPopupPlayWavFile_Click();
  void mnuViewRawPromptINI_Click();
  // Loaded from Form_Load until a close that was not cancelled.
  bool loaded() const { return loaded_; }

  // --- Response files and the response test (frmPlayPhraseResponses.cpp) ---
  void cmdSavePropBag_Click();
  void cmdLoadPropBag_Click();
  // False when nothing or not everything was written.
  bool SaveResponseFile(const QString& strPath, bool bIncludeOutput);
  void LoadResponsesFromFile(const QString& strPath);
  void mnuRunPhraseResponseTest_Click();
  // The output pane's text, lines ended by CR LF.
  QString outputText() const;

  // --- The JavaScript check lent to the main window (frmPlayPhraseCheck.cpp) ---
  void LoadAllJavaCode();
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
  void buildMenus();
  void buildToolbar();
  QAction* addItem(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key = {});
  void showEntry(int row);
  void setBusy(bool on);
  // Runs a command of the busy state; false (and nothing run) while busy.
  bool whileBusy(const std::function<void()>& command);
  void UpdateUndoRedoButtons();
  void setSaveEnabled(bool on);
  void javaScriptCheck();
  QString currentEntryName() const;
  void loadDefaultResponses();
  void playbackChoice(QAction* chosen);
  // Marks an entry as holding an edit pushed into the engine.
  void markPushed(int row);
  // The date dialog frmGetDateTime; it starts from the last choice made
  // with OK.
  QDateTime askDateTime(const QString& caption);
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
  QToolBar* Toolbar1_ = nullptr;
  QFrame* imgSplitter_Vertical_ = nullptr;
  QFrame* imgSplitter_Hor_ = nullptr;
  QPushButton *cmdClearPropBag_ = nullptr, *cmdLoadPropBag_ = nullptr, *cmdSavePropBag_ = nullptr,
              *cmdAddProp_ = nullptr;
  QMap<QString, QAction*> actions_;
  QMap<QString, QAction*> tools_;
  int verSplitter_ = 2790;
  int horSplitter_ = 3960;
  bool busy_ = false;
  bool inResize_ = false;
  bool loaded_ = false;
  // The main window's check loads the phrases only to parse them.
  bool checkOnly_ = false;
  QFrame* dragging_ = nullptr;
  std::optional<QDateTime> lastDate_;
  QMenu* mnuPopupCodePage_ = nullptr;
  std::unique_ptr<JavaScriptCheck> check_;
  std::unique_ptr<EditorCommandHost> commandHost_;
  std::unique_ptr<EditorCommands> editorCommands_;
  QPoint lastPress_;
  QString lastHoverWord_;
  // The word at the last press and its prompt's wave path on the server.
  QString pressedPromptPath(QString* word) const;
};

}  // namespace vxa::phrasetester
