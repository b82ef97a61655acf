/*
 * Builds and runs the dialog for a new prompt. Form_Load checks the compiled phrase server, picks
 * the prompt directory (asking through the chooser when there are several), makes the prompt
 * folder and its list on the server and proposes a wave name from the folder's listing, keeping
 * the folder and name prefix for proposeWaveName. cmdTTS_Click renders the wave into
 * strLocalPromptPath, and cmdSave_Click fills the public results only once that wave exists.
 * rendering_ and stopRendering_ are shared by the render, Save, Copy and reject, so a close during
 * rendering ends the wait.
 */
#include "prompts/frmCreateNewPrompt.h"

#include "phrasetester/PhraseRun.h"
#include "phrasetester/PhraseTester.h"
#include "phrasetester/frmPlayPhrase.h"
#include "platform/captionfit.h"
#include "platform/characterlimit.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "prompts/PhraseServerPrompts.h"
#include "prompts/PromptList.h"
#include "prompts/PromptNaming.h"
#include "prompts/PromptProcedures.h"
#include "prompts/SpeechWave.h"
#include "prompts/frmChoosePhraseDirectory.h"
#include "scriptmodel/PromptWording.h"
#include "remote/ConnectionDown.h"
#include "remote/ServerFiles.h"
#include "shell/Command.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vxa {
namespace {

using namespace prompts;

ProcedureName procedure(const char* name) {
  return createPromptProcedure(QString::fromLatin1(name));
}

// Buttons are not auto-default, so Enter in a line edit triggers Save, the one default button,
// instead of whichever button last had focus.
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAccessibleName(caption);
  b->setAutoDefault(false);
  return b;
}

// Puts the label in column 0 and the box in column 1 of the row. remove works on a copy, so the
// shown label keeps its colon while the accessible name drops it: "Readable name:" gives "Readable
// name".
template <typename Box>
Box* labelled(QGridLayout* grid, int row, QWidget* parent, const char* name, const QString& label) {
  auto* box = new Box(parent);
  box->setObjectName(QString::fromLatin1(name));
  QString accessible = label;
  box->setAccessibleName(accessible.remove(u':'));
  auto* text = new QLabel(label, parent);
  text->setAlignment(Qt::AlignRight | Qt::AlignTop);
  text->setBuddy(box);
  grid->addWidget(text, row, 0);
  grid->addWidget(box, row, 1);
  return box;
}

}  // namespace

frmCreateNewPrompt::frmCreateNewPrompt(CreatePromptContext context, PromptNamesInUse namesInUse, QWidget* parent)
    : QDialog(parent), context_(std::move(context)), namesInUse_(std::move(namesInUse)) {
  setObjectName(QStringLiteral("frmCreateNewPrompt"));
  setWindowTitle(kCreatePromptCaption);
  setSizeGripEnabled(true);
  auto* grid = new QGridLayout(this);
  txtReadableName_ = labelled<QLineEdit>(grid, 0, this, "txtReadableName", QStringLiteral("Readable name:"));
  limitCharacters(*txtReadableName_, 40);
  txtWavFileName_ = labelled<QLineEdit>(grid, 1, this, "txtWavFileName", QStringLiteral("WAV file name:"));
  // The wave name is only ever set by the dialog from the folder listing; the author cannot change
  // it.
  txtWavFileName_->setReadOnly(true);
  txtWavFileName_->setEnabled(false);
  txtFullWAVPath_ = labelled<QLineEdit>(grid, 2, this, "txtFullWAVPath", QStringLiteral("Full path:"));
  // Read-only but enabled, so the path can still be selected and copied.
  txtFullWAVPath_->setReadOnly(true);
  txtPromptText_ = labelled<QPlainTextEdit>(grid, 3, this, "txtPromptText", QStringLiteral("Full text:"));
  txtTTSText_ = labelled<QPlainTextEdit>(grid, 4, this, "txtTTSText", QStringLiteral("Text sent to TTS engine:"));
  for (QPlainTextEdit* box : {txtPromptText_, txtTTSText_}) {
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
  }
  QPushButton* copy = cmdCopy_ = button(this, "cmdCopyFromFullText", QStringLiteral("Copy"));
  grid->addWidget(copy, 5, 0, Qt::AlignRight | Qt::AlignTop);
  auto* buttons = new QHBoxLayout;
  QPushButton* tts = cmdTTS_ = button(this, "cmdTTS", QStringLiteral("Create with TTS"));
  QPushButton* cancel = button(this, "cmdCancel", QStringLiteral("Cancel"));
  QPushButton* save = cmdSave_ = button(this, "cmdSave", QStringLiteral("Save"));
  save->setDefault(true);
  buttons->addWidget(tts);
  buttons->addStretch();
  buttons->addWidget(cancel);
  buttons->addWidget(save);
  grid->addLayout(buttons, 6, 0, 1, 2);
  // Made once and refilled on each use; as a child it is deleted with the dialog.
  chooser_ = new frmChoosePhraseDirectory(this);

  connectCommand(*copy, procedure("cmdCopyFromFullText_Click"), [this] { cmdCopyFromFullText_Click(); }, nullptr, this);
  connectCommand(*tts, procedure("cmdTTS_Click"), [this] { cmdTTS_Click(); }, nullptr, this);
  connectCommand(*cancel, procedure("cmdCancel_Click"), [this] { cmdCancel_Click(); }, nullptr, this);
  connectCommand(*save, procedure("cmdSave_Click"), [this] { cmdSave_Click(); }, nullptr, this);
  fitCaptions(this);
}

// Each load starts as cancelled with no wave, so a failed load leaves no result from an earlier
// one.
bool frmCreateNewPrompt::Form_Load() {
  bCancel = true;
  strLocalPromptPath.clear();
  const ProcedureName where = procedure("Form_Load");
  bool ready = false;
  // Each failure returns early from this step with ready still false; the next step, placing the
  // window, runs either way.
  runStep(where, [&] {
    if (!context_.xmlDocPhrase || !context_.xmlDocPhrase->child("Script")) {
      msgBox(kNoCompiledPhraseText);
      return;
    }
    const PhraseInfo phrase = FetchPhraseInfo(*context_.files, *context_.xmlDocPhrase);
    // An empty language or directory ends the load, with no message given here.
    if (phrase.language.isEmpty()) return;
    const QString pathValue = FetchPromptDirectory(phrase.localPath);
    if (pathValue.isEmpty()) return;
    const QString directory = chooseDirectory(pathValue);
    // The directory may be typed in the chooser, so it is checked before it goes into a folder
    // path and a wave name.
    if (!bUsableDirectoryName(directory)) {
      msgBox(kUnusableDirectoryText + u'"' + directory + u'"');
      return;
    }
    if (const QString problem = strDirectoryCodePageProblem(directory, phrase.language); !problem.isEmpty()) {
      msgBox(problem);
      return;
    }
    const QString folder = strPromptFolder(context_.promptRoot, phrase.language, context_.codecFolder, directory);
    txtFullWAVPath_->setText(folder);

    ServerFiles& files = *context_.files;
    // A folder is called missing only by a server that answered.
    if (!files.bServerReachable()) return;
    // The create is not relied on by itself: the folder's existence is checked afterwards.
    files.CreateRemoteFolder(folder);
    if (!files.bRemoteFolderExists(folder)) {
      msgBox(kNoPromptFolderText + folder);
      return;
    }
    CreateNewPromptINI(files, folder + u'/' + kPromptListName);

    promptFolder_ = folder;
    // The prefix is the directory followed by the language, e.g. "Main" and "en" give "Mainen";
    // the wave name is that prefix, the next number from the listing and the extension.
    namePrefix_ = directory + phrase.language;
    QList<SftpEntry> entries;
    try {
      entries = files.listFolder(folder);
    } catch (const RuntimeError& error) {
      if (isConnectionDown(error.number()))
        tellConnectionDown();
      else
        msgBox(kUnlistedFolderText + folder + QStringLiteral(" (") + error.description() + u')');
      return;
    }
    txtWavFileName_->setText(namePrefix_ + strNextWaveNumber(entries, namePrefix_) + kWaveExtension);
    ready = true;
  });
  runStep(where, [&] {
    // The dialog opens at the top-left of the window that holds its parent.
    if (parentWidget()) move(parentWidget()->window()->pos());
  });
  return ready;
}

// With one directory the path value is used as it stands; with several, the chooser's pick or
// typed text is used, and a chooser closed without OK falls back to the first directory.
QString frmCreateNewPrompt::chooseDirectory(const QString& pathValue) {
  const QStringList pieces = promptDirectories(pathValue);
  if (pieces.size() == 1) return pathValue;
  chooser_->fill(pieces);
  interaction().showModal(chooser_);
  return chooser_->strDirectory.isEmpty() ? pieces.first() : chooser_->strDirectory;
}

void frmCreateNewPrompt::proposeWaveName() {
  runStep(procedure("Form_Load"), [&] {
    // Without a folder from a successful Form_Load there is nothing to list, and the old name
    // stays.
    if (promptFolder_.isEmpty()) return;
    try {
      const QList<SftpEntry> entries = context_.files->listFolder(promptFolder_);
      txtWavFileName_->setText(namePrefix_ + strNextWaveNumber(entries, namePrefix_) + kWaveExtension);
    } catch (const RuntimeError& error) {
      if (isConnectionDown(error.number()))
        tellConnectionDown();
      else
        msgBox(kUnlistedFolderText + promptFolder_ + QStringLiteral(" (") + error.description() + u')');
    }
  });
}

void frmCreateNewPrompt::cmdTTS_Click() {
  // doEvents inside the render's wait can deliver a second click; it is ignored.
  if (rendering_) return;
  runStep(procedure("cmdTTS_Click"), [&] {
    if (txtPromptText_->toPlainText().isEmpty()) {
      msgBox(kNoTtsTextText);
      return;
    }
    // What the list cannot keep is said before anything is spoken.
    if (const QString problem = strWordingProblem(txtPromptText_->toPlainText()); !problem.isEmpty()) {
      msgBox(problem);
      return;
    }
    // An empty TTS box takes the full text, so a render with only the full text typed still speaks
    // it.
    if (txtTTSText_->toPlainText().isEmpty()) txtTTSText_->setPlainText(txtPromptText_->toPlainText());
    rendering_ = true;
    stopRendering_ = false;
    for (QPushButton* b : {cmdTTS_, cmdSave_, cmdCopy_}) b->setEnabled(false);
    // Done's destructor clears rendering_ and re-enables the buttons on every way out of this
    // lambda, an exception from the render included.
    struct Done {
      frmCreateNewPrompt& dialog;
      ~Done() {
        dialog.rendering_ = false;
        for (QPushButton* b : {dialog.cmdTTS_, dialog.cmdSave_, dialog.cmdCopy_}) b->setEnabled(true);
      }
    } done{*this};
    // A limit of 0 or less falls back to the outside programs' shared limit.
    const int limit = context_.speechTimeLimitMs > 0 ? context_.speechTimeLimitMs : phrasetester::kToolTimeLimitMs;
    const QString wave = strRenderSpeechWave(context_.programFolder, txtTTSText_->toPlainText(), limit, [this] {
      // Events are processed during the wait so Cancel or the close box can set stopRendering_;
      // returning false ends the program.
      doEvents();
      return !stopRendering_;
    });
    // A failed or stopped render leaves any earlier wave in strLocalPromptPath.
    if (wave.isEmpty()) return;
    strLocalPromptPath = wave;
    // The author hears the result; the dialog does not wait for the player.
    phrasetester::playWaveWith(phrasetester::configuredWavePlayer(), wave);
  });
}

void frmCreateNewPrompt::cmdCopyFromFullText_Click() {
  if (!rendering_) txtTTSText_->setPlainText(txtPromptText_->toPlainText());
}

void frmCreateNewPrompt::cmdSave_Click() {
  if (rendering_) return;
  runStep(procedure("cmdSave_Click"), [&] {
    // The checks run in a fixed order and only the first failing one gives a message: full text,
    // readable name, name rules, wording, wave, duplicate.
    const QString name = txtReadableName_->text();
    if (txtPromptText_->toPlainText().isEmpty()) {
      msgBox(kNoFullTextText);
      return;
    }
    if (name.isEmpty()) {
      msgBox(kNoReadableNameText);
      return;
    }
    if (const QString problem = strReadableNameProblem(name); !problem.isEmpty()) {
      msgBox(problem);
      return;
    }
    if (const QString problem = strWordingProblem(txtPromptText_->toPlainText()); !problem.isEmpty()) {
      msgBox(problem);
      return;
    }
    if (strLocalPromptPath.isEmpty()) {
      msgBox(kNoWaveYetText);
      return;
    }
    // A name is taken if a compiled Prompt node has it or the editor's [Prompts] section gives it,
    // so names added but not yet compiled are caught too.
    if (CheckForDuplicatePromptName(name) || namesInUse_().contains(name)) {
      msgBox(kReadableNameInUseText);
      return;
    }
    strFullPromptPath = txtFullWAVPath_->text() + u'/' + txtWavFileName_->text();
    strReadableName = name;
    strPromptText = txtPromptText_->toPlainText();
    // bCancel is cleared only once every check has passed, so the caller reads the results only
    // then.
    bCancel = false;
    accept();
  });
}

void frmCreateNewPrompt::cmdCancel_Click() { reject(); }

void frmCreateNewPrompt::reject() {
  // A running text-to-speech program is ended by the wait it runs in.
  stopRendering_ = true;
  // The close box comes here as well, so any close counts as a cancel.
  bCancel = true;
  QDialog::reject();
}

// Searches depth-first for the first Prompt element, then walks only its following Prompt
// siblings, comparing each trimmed name with the given one, case included. An empty name or no
// phrase document counts as no duplicate.
bool frmCreateNewPrompt::CheckForDuplicatePromptName(const QString& name) const {
  if (name.isEmpty() || !context_.xmlDocPhrase) return false;
  const pugi::xml_node first =
      context_.xmlDocPhrase->find_node([](const pugi::xml_node& node) { return std::string_view(node.name()) == "Prompt"; });
  for (pugi::xml_node prompt = first; prompt; prompt = prompt.next_sibling("Prompt"))
    if (QString::fromUtf8(prompt.attribute("name").value()).trimmed() == name) return true;
  return false;
}

}  // namespace vxa
