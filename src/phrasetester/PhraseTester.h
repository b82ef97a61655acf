#pragma once
// The phrase tester without its window: the engine with its program, the
// script object, the property bag, the wave queue, and the run that joins
// the queued waves and plays them. The window (frmPlayPhrase) shows it;
// tests drive it directly.
#include "phrasetester/PhraseProgram.h"
#include "phrasetester/PhraseTesterHost.h"
#include "phrasetester/PropertyBag.h"
#include "phrasetester/RunnerCalls.h"
#include "phrasetester/classMyExts.h"
#include "platform/requiredcallback.h"
#include "platform/childscriptengine.h"

#include <functional>

namespace vxa {
class Grid;
class ScriptModel;
class ServerFiles;
}  // namespace vxa

namespace vxa::phrasetester {

inline const QString kDefaultWavePlayer = QStringLiteral("play");
inline const QString kNoPlayerText =
    QStringLiteral("The wave player could not be started: ");

// Hands a checked wave to a wave player (a program on the PATH or a full
// path), not waiting for it; tells the user when it cannot be started.
void playWaveWith(const QString& player, const QString& wave);

struct TesterServices {
  ServerFiles* files = nullptr;
  const ScriptModel* model = nullptr;
  QString programFolder;
  QString language = kDefaultPhraseLanguage;
  RequiredCallback<QDateTime(const QString& caption)> askDate;
  RequiredCallback<void(const QString& text, qint64 colour)> output;
  RequiredCallback<void()> clearOutput;
  RequiredCallback<void()> immediateWindow;
};

class PhraseTester : public PhraseTesterHost {
public:
  PhraseTester(Grid& gridProps, TesterServices services);
  ~PhraseTester() override;

  classMyExts& exts() { return *exts_; }
  const QList<QueuedWave>& queue() const { return queue_; }
  const QList<ProgramEntry>& entries() const { return entries_; }
  bool bResponseTestMode = false;
  QString wavePlayer = kDefaultWavePlayer;

  // Builds the program from the conversation and adds the script object;
  // the program's phrase language becomes the tester's.
  ProgramResult load(const ProgramInputs& inputs);

  enum class RunEnd { Cancelled, Stopped, NoRunner, NoPlayback, ResponseTest, Played, NoWave };
  // Runs one entry, then joins the queued waves and plays them unless
  // noPlayback. The run is one busy state; see busy().
  RunEnd play(const ProgramEntry& entry, bool noPlayback);
  // The path the last run joined into ("" before the first).
  const QString& joinedWave() const { return joined_; }
  bool busy() const { return running_ || engine_.busy(); }
  // Stops a run at once, also while it waits for an outside program: the
  // phrase runner is ended with every program it started, and their
  // half-written waves are removed; the run plays nothing and logs that it
  // was stopped, where it stopped when the engine could tell.
  void stop();
  // Hands a checked wave to the wave player setting; tells the user when the
  // player cannot be started.
  void playWave(const QString& wave);
  // The next free name in the join folder, the folder emptied first.
  QString FindAvailableWAVFileName();

  // PhraseTesterHost
  void writeOutput(const QString& text, qint64 colour) override;
  void queueWave(const QueuedWave& wave) override { queue_.append(wave); }
  PropertyBag& bag() override { return bag_; }
  ScriptEngine& engine() override { return engine_; }
  ChildScriptEngine& runner() { return engine_; }
  bool responseTestMode() const override { return bResponseTestMode; }
  QString language() const override { return services_.language; }
  QString fetchPrompt(const QString& name, QString* wording) override;
  bool remoteFileExists(const QString& serverPath) override;
  QString promptWording(const QString& serverPath) override;
  QDateTime askDate(const QString& caption) override;
  QString programFolder() const override { return services_.programFolder; }
  bool renderSpeech(const QString& text, const QString& wavePath) override;
  void breakIntoImmediateMode() override {
    services_.immediateWindow();
  }

private:
  void runPhase(const ProgramEntry& entry, bool* cancelled);
  // Runs a helper of the program folder from the phrase runner, so a stop
  // ends it with the runner; false when it did not run to its end.
  bool runTool(const QString& program, const QStringList& arguments);
  QStringList joinInputs();
  void logScriptError();
  // What a run cut short by a stop or a crash leaves half written.
  void removeHalfWrittenWaves();

  TesterServices services_;
  PropertyBag bag_;
  std::unique_ptr<classMyExts> exts_;
  HostCallAnswerer answerer_;
  ChildScriptEngine engine_;
  QString current_;  // the entry being run
  QList<QueuedWave> queue_;
  QList<ProgramEntry> entries_;
  QString joined_;
  bool running_ = false;
  bool stopRequested_ = false;
};

}  // namespace vxa::phrasetester
