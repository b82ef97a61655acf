// The tester window's response files: saving and loading the property bag,
// the chooser, the default file of a phrase, and the response test.
#include "phrasetester/PlayPhraseCommands.h"
#include "phrasetester/PropertyBag.h"
#include "phrasetester/ResponseFiles.h"
#include "phrasetester/ResponseTest.h"
#include "phrasetester/frmLoadResponseFile.h"
#include "phrasetester/frmPlayPhrase.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "shell/frmSplash.h"
#include "shell/modCommon.h"
#include "phrasetester/RunnerStep.h"
#include "phrasetester/TesterProcedure.h"

#include <QFileInfo>
#include <QTextEdit>

namespace vxa::phrasetester {

namespace {
const QString kName = QStringLiteral("Name");
const QString kPhrase = QStringLiteral("Phrase");

QList<ResponseRow> bagRows(const Grid& bag) {
  QList<ResponseRow> rows;
  for (int row = 1; row < bag.rows(); ++row)
    rows.append({bag.text(row, kPropCol), bag.text(row, kValueCol), bag.text(row, kTypeCol)});
  return rows;
}

// The folder name to blame when a phrase folder is refused.
QString refusedName(const QString& conversation, const QString& phrase) {
  return QLatin1Char('"') + (isPlainResponseName(conversation) ? phrase : conversation) + QLatin1Char('"');
}
}  // namespace

QString frmPlayPhrase::currentEntryName() const {
  const int row = gridPhrases_->row();
  return row >= 1 ? gridPhrases_->text(row, kName) : QString();
}

QString frmPlayPhrase::outputText() const {
  QString text = txtOutput_->toPlainText();
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return text;
}

void frmPlayPhrase::cmdSavePropBag_Click() {
  runStep(testerProcedure("cmdSavePropBag_Click"), [&] {
    const QString offered =
        strCurrentResponseFilePath.isEmpty() ? kDefaultResponseName : QFileInfo(strCurrentResponseFilePath).fileName();
    const QString answer = interaction()
                               .input(QStringLiteral("File name"), QStringLiteral("File name to store responses in"),
                                      offered)
                               .value_or(QString());
    if (answer.isEmpty()) return;
    // The answer names a file in the phrase's folder, never a path.
    if (!isPlainResponseName(answer)) {
      msgBox(unsafeResponseFileNameText(answer));
      return;
    }
    takeConversationIfNone();
    const QString phrase = currentEntryName();
    const auto folder = responsePhraseFolder(strResponseScriptRoot, strCurrentConversationName, phrase);
    if (!folder) {
      msgBox(kUnsafeResponseNameText + refusedName(strCurrentConversationName, phrase));
      return;
    }
    // Nothing is written unless the file and its partner both can be.
    if (!isUsableResponseFileName(*folder, answer)) {
      msgBox(unsafeResponseFileNameText(answer));
      return;
    }
    SaveResponseFile(*folder + u'/' + answer, true);
  });
}

bool frmPlayPhrase::SaveResponseFile(const QString& strPath, bool bIncludeOutput) {
  bool saved = false;
  runStep(testerProcedure("SaveResponseFile"), [&] {
    const QList<ResponseRow> rows = bagRows(*gridProps_);
    // Refused before anything is written: such a row would load back as
    // other rows.
    if (const auto property = unsavableProperty(rows)) {
      msgBox(kUnsavablePropertyText + *property);
      return;
    }
    CreateFullDirectoryPath(strPath);
    QList<FileBytes> pair{{strPath, encodeResponseRows(rows)}};
    if (bIncludeOutput) pair.append({expectedOutputPath(strPath), encodeUtf16Text(outputText())});
    // Either file of the pair there already is replaced only when the user
    // says so; overwriting never forces a read-only one.
    if (const auto existing = firstExistingFile(pair)) {
      if (msgBox(*existing + QStringLiteral(" exists, overwrite?"), Buttons::YesNo) == Answer::No) return;
      if (!pairWritable(pair)) throw RuntimeError(errnum::kPathFileAccess);
    }
    if (const auto error = writeFilesReplacing(pair)) throw RuntimeError(errnum::kPathFileAccess, *error);
    strCurrentResponseFilePath = strPath;
    saved = true;
  });
  return saved;
}

void frmPlayPhrase::LoadResponsesFromFile(const QString& strPath) {
  const ProcedureName here = testerProcedure("LoadResponsesFromFile");
  Grid& bag = *gridProps_;
  bag.setRows(1);
  if (!QFileInfo(strPath).isFile()) return;
  strCurrentResponseFilePath = strPath;
  std::optional<QString> text;
  runStep(here, [&] {
    text = readDefaultText(strPath);
    if (!text) throw RuntimeError(errnum::kPathFileAccess);
  });
  if (!text) return;
  for (const QString& line : responseLines(*text)) {
    const QStringList pieces = line.isEmpty() ? QStringList() : line.split(u',');
    // What a file brings is held to the bounds of what a run stores; a
    // row past them is refused by name and the others still load.
    if (const auto refusal = propRefusal(pieces.value(0), pieces.value(1))) {
      reportError(errnum::kInvalidPropertyValue, *refusal, here);
      continue;
    }
    const int row = bag.addRow();
    const QString keys[] = {kPropCol, kValueCol, kTypeCol};
    for (int i = 0; i < 3; ++i) {
      if (i < pieces.size())
        bag.setText(row, keys[i], pieces[i]);
      else
        reportError(errnum::kSubscriptOutOfRange, here);
    }
  }
  bag.autoSize(0, 1);
}

void frmPlayPhrase::cmdLoadPropBag_Click() {
  runStep(testerProcedure("cmdLoadPropBag_Click"), [&] {
    if (gridPhrases_->row() < 1) return;
    takeConversationIfNone();
    const QPoint corner = txtOutput_->mapToGlobal(QPoint(0, 0));
    const QString path =
        chooseResponseFile(corner, strResponseScriptRoot, strCurrentConversationName, currentEntryName());
    if (!path.isEmpty() && QFileInfo(path).isFile()) LoadResponsesFromFile(path);
  });
}

void frmPlayPhrase::loadDefaultResponses() {
  takeConversationIfNone();
  const auto folder = responsePhraseFolder(strResponseScriptRoot, strCurrentConversationName, currentEntryName());
  if (!folder) return;
  const QString path = *folder + u'/' + kDefaultResponseName;
  if (QFileInfo(path).isFile()) LoadResponsesFromFile(path);
}

void frmPlayPhrase::mnuRunPhraseResponseTest_Click() {
  if (commands_->items().mnuDebugMode->isChecked()) {
    msgBox(kResponseTestDebugRefusal);
    return;
  }
  // The phrase tested must be the conversation's, not an edit in the tester.
  if (bEditsMadeToPhrases() || commands_->saveEnabled()) {
    msgBox(kResponseTestEditsRefusal);
    return;
  }
  bool ran = false;
  commands_->whileBusy([&] {
    ran = runStep(testerProcedure("mnuRunPhraseResponseTest_Click"), [&] { responseTestBody(); });
  });
  if (ran) msgBox(kResponseTestComplete);
}

void frmPlayPhrase::responseTestBody() {
  tester_->bResponseTestMode = true;
  setCursor(Qt::WaitCursor);
  struct Restore {
    frmPlayPhrase& form;
    ~Restore() {
      form.unsetCursor();
      form.tester().bResponseTestMode = false;
    }
  } restore{*this};
  frmSplash& progress = splash();
  progress.show();
  progress.setWindowTitle(kResponseTestCaption);
  progress.clearStatus();
  progress.appendStatus(kResponseTestStart);

  takeConversationIfNone();
  QList<ResponseTestPhrase> phrases;
  for (int row = 1; row < gridPhrases_->rows(); ++row)
    if (gridPhrases_->cellChecked(row, gridPhrases_->colIndex(kPhrase)) == GridCheck::Checked)
      phrases.append({row, gridPhrases_->text(row, kName)});
  runResponseTests({.root = strResponseScriptRoot,
                    .conversation = strCurrentConversationName,
                    .phrases = phrases,
                    .selectRow = [this](int row) { gridPhrases_->select(row, 0); },
                    .loadResponses =
                        [this](const QString& path) {
                          tester_->bag().ClearProps();
                          LoadResponsesFromFile(path);
                        },
                    .play = [this] { cmdPlay(); },
                    .output = [this] { return outputText(); },
                    .log = [&progress](const QString& line) { progress.appendStatus(line); },
                    .processEvents = [] { doEvents(); }});
}

}  // namespace vxa::phrasetester
