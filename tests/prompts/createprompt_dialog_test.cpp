// The create-prompt dialog while the text-to-speech program runs: the
// dialog answers, greys what must not start meanwhile, and Cancel or the
// close box ends the program and the dialog at once; the time limit ends a
// program that never finishes, with a message that says so. What the list
// cannot keep is refused before anything is spoken.
#include "prompts/PromptNaming.h"
#include "prompts/SpeechWave.h"
#include "prompts/frmCreateNewPrompt.h"
#include "support/scriptedinteraction.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

using namespace vxa;
using namespace vxa::prompts;

namespace {

class CreatePromptWhileSpeaking : public testing::Test {
protected:
  void SetUp() override {
    QFile voicelet(folder_.filePath("Voicelet"));
    ASSERT_TRUE(voicelet.open(QIODevice::WriteOnly));
    // It says it started, writes half a wave and never ends.
    voicelet.write("#!/bin/sh\necho $$ > '" + pidFile().toUtf8() +
                   "'\nprintf 'RIFF....WAVEfmt half' > \"$(dirname \"$0\")/tmpTTSWav.wav\"\nexec sleep 1000\n");
    voicelet.close();
    voicelet.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  QString pidFile() const { return folder_.filePath("voicelet.pid"); }
  bool programEnded() const {
    QFile file(pidFile());
    if (!file.open(QIODevice::ReadOnly)) return false;
    const pid_t pid = file.readAll().trimmed().toInt();
    return pid > 0 && ::kill(pid, 0) == -1 && errno == ESRCH;
  }

  std::unique_ptr<frmCreateNewPrompt> dialog(int limitMs) {
    CreatePromptContext context;
    context.programFolder = folder_.path();
    context.speechTimeLimitMs = limitMs;
    context.files = nullptr;
    auto made = std::make_unique<frmCreateNewPrompt>(context, [] { return QStringList(); });
    made->txtPromptText()->setPlainText("Please hold.");
    return made;
  }

  QPushButton* button(frmCreateNewPrompt& d, const char* name) { return d.findChild<QPushButton*>(name); }

  // Runs `act` from the dialog's event processing once the program has
  // started, after checking what is greyed meanwhile.
  void onceStarted(frmCreateNewPrompt& d, std::function<void()> act) {
    auto* poll = new QTimer(&d);
    QObject::connect(poll, &QTimer::timeout, &d, [this, &d, poll, act] {
      if (!QFile::exists(pidFile())) return;
      poll->stop();
      EXPECT_TRUE(d.rendering());
      for (const char* greyed : {"cmdTTS", "cmdSave", "cmdCopyFromFullText"})
        EXPECT_FALSE(button(d, greyed)->isEnabled()) << greyed;
      EXPECT_TRUE(button(d, "cmdCancel")->isEnabled());
      // A second run or a Save that reaches the dialog anyway is dropped.
      d.cmdTTS_Click();
      d.cmdSave_Click();
      act();
    });
    poll->start(20);
  }

  QTemporaryDir folder_;
  test::ScopedScriptedInteraction seam_;
};

}  // namespace

TEST_F(CreatePromptWhileSpeaking, CancelAndTheCloseBoxEndTheProgramAndTheDialogAtOnce) {
  const std::pair<const char*, std::function<void(frmCreateNewPrompt&)>> ways[] = {
      {"Cancel", [this](frmCreateNewPrompt& d) { button(d, "cmdCancel")->click(); }},
      {"close box", [](frmCreateNewPrompt& d) { d.close(); }},
  };
  for (const auto& entry : ways) {
    const auto& act = entry.second;
    SCOPED_TRACE(entry.first);
    QFile::remove(pidFile());
    auto d = dialog(600000);
    d->show();
    onceStarted(*d, [&] { act(*d); });
    // Only a hang reaches the program's own limit of ten minutes.
    button(*d, "cmdTTS")->click();
    EXPECT_TRUE(programEnded());
    EXPECT_TRUE(d->bCancel);
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(d->strLocalPromptPath.isEmpty());
    EXPECT_FALSE(QFile::exists(folder_.filePath("tmpTTSWav.wav")));
    EXPECT_TRUE(seam_->messages().isEmpty()) << seam_->messages().join("|").toStdString();
  }
}

TEST_F(CreatePromptWhileSpeaking, TheTimeLimitEndsAProgramThatNeverFinishesAndSaysSo) {
  auto d = dialog(1000);
  seam_->answerMessage(Answer::OK, kSpeechTimeLimitText.arg(1));
  button(*d, "cmdTTS")->click();
  EXPECT_TRUE(seam_->allAnswersUsed());
  if (QFile::exists(pidFile())) EXPECT_TRUE(programEnded());
  EXPECT_TRUE(d->strLocalPromptPath.isEmpty());
  // The dialog is usable again, with what was typed.
  for (const char* name : {"cmdTTS", "cmdSave", "cmdCopyFromFullText", "cmdCancel"})
    EXPECT_TRUE(button(*d, name)->isEnabled()) << name;
  EXPECT_FALSE(d->rendering());
  EXPECT_EQ(d->txtPromptText()->toPlainText(), "Please hold.");
  EXPECT_TRUE(d->bCancel);
}

// The list's code page is checked on the full text before the program
// runs (whatever the text spoken is), and again at Save.
TEST_F(CreatePromptWhileSpeaking, AWordingTheListCannotHoldIsRefusedBeforeSpeech) {
  auto d = dialog(600000);
  const struct {
    QString wording;
    QString missing;
  } cases[] = {
      {"\u0645\u0631\u062d\u0628\u0627 \u0628\u0643\u0645",
       "\"\u0645\" (U+0645), \"\u0631\" (U+0631), \"\u062d\" (U+062D), \"\u0628\" (U+0628), \"\u0627\" (U+0627), "
       "\"\u0643\" (U+0643)"},
      {"Gr\u00fc\u00dfe aus K\u00f6ln \u2713 \u20ac5", "\"\u2713\" (U+2713)"},
      {"\U0001F600 grin", "\"\U0001F600\" (U+1F600)"},
  };
  d->txtTTSText()->setPlainText("Spoken text");
  for (const auto& c : cases) {
    d->txtPromptText()->setPlainText(c.wording);
    seam_->answerMessage(Answer::OK, kWordingCodePageText + c.missing);
    button(*d, "cmdTTS")->click();
    EXPECT_FALSE(QFile::exists(pidFile())) << c.wording.toStdString();
    d->txtReadableName()->setText("Greeting");
    d->strLocalPromptPath = folder_.filePath("rendered-before.wav");
    seam_->answerMessage(Answer::OK, kWordingCodePageText + c.missing);
    button(*d, "cmdSave")->click();
    EXPECT_TRUE(d->bCancel);
  }
}
