/*
 * Drives one phrase tester run without a window. It loads the program into a child script engine
 * and runs a phrase or function entry, prompting for arguments when needed. It then gathers the
 * queued waves that pass the wave check, joins them with the Splicewell tool and hands the result
 * to the wave player. Shared state ties this together: running_ and stopRequested_ let stop() cut
 * a run short between steps, queue_ is filled by the script object during a run, and joined_ is
 * the target wave, chosen before the run starts.
 */
#include "phrasetester/PhraseTester.h"

#include "phrasetester/PhraseRun.h"
#include "phrasetester/TesterProcedure.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "platform/process.h"
#include "remote/ServerFiles.h"
#include "scriptmodel/PromptLookup.h"
#include "scriptmodel/PromptWording.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace vxa::phrasetester {

// Members are built in declaration order, and the engine comes last because its callbacks reach
// answerer_ and exts_. The bag's log lambda only uses exts_ when it is called, after construction
// has finished.
PhraseTester::PhraseTester(Grid& gridProps, TesterServices services)
    : services_(std::move(services)),
      bag_(gridProps, [this](const QString& t, qint64 c) { exts_->myLog(t, c); }),
      exts_(std::make_unique<classMyExts>(*this)),
      answerer_(*this, bag_, [this] { stop(); }),
      engine_(
          phraseRunnerProgram(services_.programFolder),
          [this](const QString& method, const QVariantList& arguments) { return answerer_.answer(method, arguments); },
          [this] { return callState(*exts_, bResponseTestMode, services_.language, services_.programFolder); }) {}

PhraseTester::~PhraseTester() = default;

void PhraseTester::writeOutput(const QString& text, qint64 colour) {
  services_.output(text, colour);
}

QString PhraseTester::fetchPrompt(const QString& name, QString* wording) {
  // Without a script model or server files, every prompt lookup answers "".
  if (!services_.model || !services_.files) return {};
  return strFetchPrompt(*services_.model, *services_.files, name, wording, nullptr, true);
}

bool PhraseTester::remoteFileExists(const QString& serverPath) {
  return services_.files && !serverPath.isEmpty() && services_.files->bRemoteFileExists(serverPath);
}

QString PhraseTester::promptWording(const QString& serverPath) {
  return services_.files ? strFetchPromptWording(*services_.files, serverPath) : QString();
}

QDateTime PhraseTester::askDate(const QString& caption) {
  return services_.askDate(caption);
}

bool PhraseTester::runTool(const QString& program, const QStringList& arguments) {
  try {
    // Tools are looked up in the program folder and given the same time limit as speech rendering;
    // a script failure is logged and counts as not run.
    return engine_.runProgram(services_.programFolder + u'/' + program, arguments, kToolTimeLimitMs);
  } catch (const ScriptFailure&) {
    logScriptError();
    return false;
  }
}

void PhraseTester::stop() {
  // The flag is only raised during a run, so a stop between runs cannot affect the next one; the
  // engine is interrupted either way.
  if (running_) stopRequested_ = true;
  engine_.interrupt();
}

bool PhraseTester::renderSpeech(const QString& text, const QString& wavePath) {
  // Phrase code speaks in the runner (RemoteHost); here only a direct call
  // renders, with the window kept live.
  bool rendered = false;
  try {
    const qint64 pid = startProgram(services_.programFolder + u'/' + kVoiceletName, voiceletArguments(text));
    // The wait keeps the window responsive and gives up as soon as a stop is requested.
    rendered = waitForProcessWhile(pid, kToolTimeLimitMs, [this] {
      doEvents();
      return !stopRequested_;
    });
  } catch (const RuntimeError&) {
  }
  // A render that failed, timed out or was stopped leaves no partial wave behind, so the result is
  // simply whether the file now exists.
  if (!rendered) QFile::remove(wavePath);
  return QFileInfo(wavePath).isFile();
}

void PhraseTester::removeHalfWrittenWaves() {
  // Clears the speech tool's output file, the whole TTS folder and, once a target exists, the
  // joined wave.
  QFile::remove(services_.programFolder + u'/' + kVoiceletOutputName);
  QDir(services_.programFolder + u'/' + kTTSFolderName).removeRecursively();
  if (!joined_.isEmpty()) QFile::remove(joined_);
}

ProgramResult PhraseTester::load(const ProgramInputs& inputs) {
  services_.language = inputs.language;
  ProgramResult result = assembleProgram(engine_, inputs);
  // The entry list is replaced even when pieces failed, so it always matches the last load.
  entries_ = result.entries;
  // A runner that stopped answering was ended by the load's reset; the
  // program went into a fresh one.
  if (const auto& ended = engine_.resetFailure()) exts_->myLog(scriptErrorLine(*ended, {}), kRed);
  for (const auto& note : result.notes) exts_->myLog(note.second, note.first);
  // A parse-only load evaluates nothing, so it needs no runner either.
  if (inputs.parseOnly) return result;
  // The last piece of the program: a runner that cannot be started is
  // said here, once for the whole load.
  try {
    // Adding the host object is what starts a runner, so a runner that cannot start is reported
    // here, once.
    engine_.addHostObject(QStringLiteral("Blah"));
  } catch (const ScriptFailure&) {
    exts_->myLog(scriptErrorLine(engine_.lastError(), {}), kRed);
  }
  return result;
}

QString PhraseTester::FindAvailableWAVFileName() {
  const QString folder = services_.programFolder + u'/' + kJoinFolderName;
  QString path;
  runStep(testerProcedure("FindAvailableWAVFileName"), [&] {
    // The folder is created if needed and emptied. Each file is made owner-writable first so
    // read-only leftovers can be deleted.
    QDir().mkpath(folder);
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : files) {
      QFile::setPermissions(file.absoluteFilePath(), QFile::ReadOwner | QFile::WriteOwner);
      QFile::remove(file.absoluteFilePath());
    }
    // Names change only once per second, so a taken name is retried every half second until the
    // clock moves on; after the emptying, the first try is normally free.
    for (;;) {
      path = folder + u'/' + joinedWaveName(QDateTime::currentDateTime());
      if (!QFileInfo::exists(path)) break;
      sleepMs(500);
    }
  });
  // path is only assigned inside the loop, so it stays empty if the step ends before reaching it.
  return path;
}

void PhraseTester::logScriptError() {
  exts_->myLog(scriptErrorLine(engine_.lastError(), current_), kRed);
}

void PhraseTester::runPhase(const ProgramEntry& entry, bool* cancelled) {
  if (entry.phrase) {
    try {
      // Phrase entries run by name with no argument prompt.
      engine_.run(entry.name);
    } catch (const ScriptFailure&) {
      logScriptError();
    }
    return;
  }
  const QList<ScriptProcedure> procedures = engine_.procedures();
  // Listing the procedures is the first call that needs a runner, so an error at this point means
  // none answered.
  if (engine_.lastError().number != 0) return logScriptError();  // no runner answered
  for (const ScriptProcedure& proc : procedures) {
    if (stopRequested_) return;
    // Matching ignores case, and every procedure with that name runs in turn, with a stop checked
    // before each one.
    if (proc.name.compare(entry.name, Qt::CaseInsensitive) != 0) continue;
    try {
      if (proc.numArgs == 0) {
        engine_.run(entry.name);
        continue;
      }
      // A cancelled dialog and an empty answer both count as cancelling the whole run.
      const QString answer = interaction().input(kParamsPrompt, kParamsTitle, QString()).value_or(QString());
      if (answer.isEmpty()) {
        *cancelled = true;
        return;
      }
      engine_.executeStatement(buildCallStatement(entry.name, answer));
    } catch (const ScriptFailure&) {
      logScriptError();
    }
  }
}

QStringList PhraseTester::joinInputs() {
  QStringList inputs;
  for (const QueuedWave& wave : queue_) {
    QString local;
    // Local items are used as they are, while server items are first fetched to a local copy.
    // Empty paths, and copies that are not real waves, are dropped, so the joiner only gets
    // checked files in queue order.
    if (wave.local) {
      local = wave.path;
    } else if (services_.files && !wave.path.isEmpty()) {
      local = services_.files->strOpenRemoteFileLocally(wave.path, false, false);
    }
    if (isWaveFile(local)) inputs << QFileInfo(local).absoluteFilePath();
  }
  return inputs;
}

PhraseTester::RunEnd PhraseTester::play(const ProgramEntry& entry, bool noPlayback) {
  running_ = true;
  stopRequested_ = false;
  current_ = entry.name;
  answerer_.newRun();
  // The guard clears running_ on every return path, which keeps busy() accurate after early exits.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{running_};
  // Leftover speech output is cleared, the join target is picked and the queue is emptied before
  // the run, so only waves queued by this run are joined.
  QDir(services_.programFolder + u'/' + kTTSFolderName).removeRecursively();
  exts_->bSilent = false;
  doEvents();
  joined_ = FindAvailableWAVFileName();
  queue_.clear();
  services_.clearOutput();
  bool cancelled = false;
  runPhase(entry, &cancelled);
  // If the runner died, anything it was writing is removed before the run's outcome is decided.
  if (engine_.childEnded()) removeHalfWrittenWaves();
  // The early returns are checked in order: cancel, stop, missing runner, no playback, response
  // test. Only a run that passes all of them reaches the join.
  if (cancelled) return RunEnd::Cancelled;
  // A stopped run has ended: nothing is joined or played.
  if (stopRequested_) return RunEnd::Stopped;
  // The join runs in a runner too: with none that would start, the run
  // ends at its one report.
  if (engine_.lastError().number == kScriptErrorNoRunner) return RunEnd::NoRunner;
  if (noPlayback) return RunEnd::NoPlayback;
  if (bResponseTestMode) return RunEnd::ResponseTest;

  const QStringList inputs = joinInputs();
  if (exts_->bDebug) exts_->myLog(QStringLiteral("[DEBUG] tmpWAV path=") + joined_, kBlack);
  // A join cut short (stopped or out of time) leaves no half-written wave
  // to be played.
  if (!runTool(kSplicewellName, splicewellArguments(inputs, joined_))) QFile::remove(joined_);
  if (engine_.childEnded()) removeHalfWrittenWaves();
  if (stopRequested_) return RunEnd::Stopped;
  if (!isWaveFile(joined_)) {
    exts_->myLog(kNoWaveText, kBlack);
    return RunEnd::NoWave;
  }
  playWave(joined_);
  return RunEnd::Played;
}

void playWaveWith(const QString& player, const QString& wave) {
  if (!isWaveFile(wave)) return;
  // A relative player name is searched on the PATH; a name that is not found is turned into a
  // file-not-found error so it gets the same message as a failed start.
  const QString program = QFileInfo(player).isAbsolute() ? player : QStandardPaths::findExecutable(player);
  try {
    if (program.isEmpty()) throw RuntimeError(errnum::kFileNotFound);
    startDetachedProgram(program, {wave});
  } catch (const RuntimeError&) {
    msgBox(kNoPlayerText + player);
  }
}

// Uses the wavePlayer setting as it stands when the wave is played.
void PhraseTester::playWave(const QString& wave) { playWaveWith(wavePlayer, wave); }

}  // namespace vxa::phrasetester
