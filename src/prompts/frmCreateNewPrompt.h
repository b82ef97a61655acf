#pragma once
// The modal dialog that defines a new prompt for the phrase server in the
// phrase editor: it picks the prompt directory, makes sure the prompt folder
// and its list exist on the server, proposes the next free wave name there,
// renders the wording to a wave and hands the checked fields back in its
// public variables. It uploads no wave and edits no file: the insert-prompt
// window does that with the results.
#include "remote/ServerFiles.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <pugixml.hpp>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vxa {

class frmChoosePhraseDirectory;

inline const QString kCreatePromptCaption = QStringLiteral("VXA Studio Quindle - Create New Prompt");
inline const QString kNoTtsTextText = QStringLiteral("You need to enter some prompt text to convert using TTS");
inline const QString kNoFullTextText =
    QStringLiteral("You need to type the full text of the prompt in before you can save.");
inline const QString kNoReadableNameText =
    QStringLiteral("You need to provide a readable name for the prompt before you can save.");
inline const QString kNoWaveYetText = QStringLiteral(
    "You have not create a prompt WAV file - create a prompt with TTS control using the button below");
inline const QString kNoPromptFolderText = QStringLiteral("The prompt folder could not be made on the server: ");
inline const QString kUnlistedFolderText = QStringLiteral("The prompt folder on the server could not be listed: ");

struct CreatePromptContext {
  const pugi::xml_document* xmlDocPhrase = nullptr;
  QString promptRoot;     // kPromptRoot
  QString codecFolder;    // "PCM"
  QString programFolder;  // where the text-to-speech program lives and writes
  // How long the text-to-speech program may run; 0 for the outside
  // programs' own limit.
  int speechTimeLimitMs = 0;
  // Where the prompt folder and its list are made and listed.
  ServerFiles* files = &sftpServerFiles();
};

// Readable names the phrase server's text gives already (its [Prompts]
// lines, also those not compiled yet); read when the author saves.
using PromptNamesInUse = std::function<QStringList()>;

class frmCreateNewPrompt : public QDialog {
  Q_OBJECT
public:
  frmCreateNewPrompt(CreatePromptContext context, PromptNamesInUse namesInUse, QWidget* parent = nullptr);

  // Results, read by the caller after the modal show.
  QString strFullPromptPath;
  QString strLocalPromptPath;
  QString strReadableName;
  QString strPromptText;
  bool bCancel = true;

  // The opening steps. False (after telling the user why) when the dialog
  // cannot define a prompt: no compiled phrase server, no language, no
  // usable directory, or a prompt folder that cannot be made or listed.
  // Nothing is created on the server from missing or refused parts.
  bool Form_Load();

  // While the text-to-speech program runs the dialog answers: Save, Copy
  // and a second run are greyed, and Cancel (or the close box) ends the
  // program and the dialog.
  void cmdTTS_Click();
  void cmdCopyFromFullText_Click();
  void cmdSave_Click();
  void cmdCancel_Click();
  void reject() override;

  // Works out the next free wave name in the prompt folder again, keeping
  // everything typed and rendered: the dialog is shown again after the
  // server refused what Save handed on. The old name stays (after a
  // message) when the folder cannot be listed.
  void proposeWaveName();
  bool rendering() const { return rendering_; }

  QLineEdit* txtReadableName() const { return txtReadableName_; }
  QLineEdit* txtWavFileName() const { return txtWavFileName_; }
  QLineEdit* txtFullWAVPath() const { return txtFullWAVPath_; }
  QPlainTextEdit* txtPromptText() const { return txtPromptText_; }
  QPlainTextEdit* txtTTSText() const { return txtTTSText_; }

private:
  QString chooseDirectory(const QString& pathValue);
  bool CheckForDuplicatePromptName(const QString& name) const;

  CreatePromptContext context_;
  PromptNamesInUse namesInUse_;
  QLineEdit* txtReadableName_;
  QLineEdit* txtWavFileName_;
  QLineEdit* txtFullWAVPath_;
  QPlainTextEdit* txtPromptText_;
  QPlainTextEdit* txtTTSText_;
  QPushButton* cmdTTS_;
  QPushButton* cmdSave_;
  QPushButton* cmdCopy_;
  frmChoosePhraseDirectory* chooser_;
  QString promptFolder_;
  QString namePrefix_;
  bool rendering_ = false;
  bool stopRendering_ = false;
};

}  // namespace vxa
