#pragma once
// The modeless window in which the author picks one of the compiled phrase
// server's prompts, sees its wording, plays it, inserts an AddPrompt call
// for it into the active editor, or creates a new prompt and inserts that.
// One instance at a time; it keeps its position in the per-user settings.
#include "prompts/PromptHost.h"

#include <QWidget>

class QAction;
class QMenu;
class QPushButton;

namespace vxa {

class Grid;

inline const QString kInsertPromptCaption = QStringLiteral("VXA Studio Quindle - Insert Prompt");
inline const QString kSelectPromptFirstText = QStringLiteral("You need to select a prompt first");
inline const QString kSelectPromptToPlayText = QStringLiteral("You must first select a prompt to play");
inline const QString kNoWavePathText = QStringLiteral("Error, no WAV file path associated with that prompt name");
inline const QString kWaveMissingLocallyText =
    QStringLiteral("Error, the WAV file associated with that prompt is not found on the hard drive: ");
inline const QString kNotPhraseEditorText =
    QStringLiteral("Prompts can only be inserted into an editor that holds a phrase server file.");
// %1 the compiled phrase server, %2 the file of the active tab.
inline const QString kOtherPhraseServerText = QStringLiteral(
    "A new prompt belongs to the compiled phrase server %1: its wave goes into that phrase server's prompt "
    "folders. The active tab shows %2; select the tab of %1 to create a prompt.");

namespace insertprompt {
inline const QString kWavPath = QStringLiteral("WavPath");
inline const QString kPromptName = QStringLiteral("PromptName");
inline const QString kPromptText = QStringLiteral("PromptText");
}  // namespace insertprompt

class frmInsertPrompt : public QWidget {
  Q_OBJECT
public:
  // The host outlives the window.
  explicit frmInsertPrompt(PromptHost& host, QWidget* parent = nullptr);

  // Places the window (its stored position, else beside the main window)
  // and fills the grid from the compiled phrase server.
  void Form_Load();
  void PopulateExistingPromptInfo();

  void cmdInsert_Click();
  void cmdCreateNew_Click();
  void cmdPlayPrompt_Click();
  void cmdExit_Click();

  Grid* gridPrompts() const { return gridPrompts_; }

protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  // The selected prompt's row, or -1 after showing the message.
  int selectedPromptRow(const QString& otherwise);
  // The editor a prompt goes into, or nullptr after telling the user why.
  CodeEditor* phraseEditor();
  // The same, when it shows the compiled phrase server: a new prompt's wave
  // and wording go into that phrase server's folders, so another phrase
  // server's tab is refused with a message.
  CodeEditor* compiledPhraseEditor();
  void gridMouseDown(int button);
  void Form_Resize();
  void SaveFormPosition();
  void LoadFormPosition();

  PromptHost& host_;
  Grid* gridPrompts_;
  QPushButton* cmdInsert_;
  QPushButton* cmdCreateNew_;
  QPushButton* cmdPlayPrompt_;
  QPushButton* cmdExit_;
  QMenu* popupPlayWavFile_;
};

// Shows the one window, modeless; an open one is only brought up.
frmInsertPrompt& showInsertPrompt(PromptHost& host);
// The open window, or nullptr.
frmInsertPrompt* insertPromptWindow();

}  // namespace vxa
