#pragma once
// The script object's host as it crosses between the phrase runner and the
// IDE. In the runner, RemoteHost and RemoteInteraction turn each use of the
// host, the property bag and the question boxes into one named call to the
// IDE; there answerHostCall answers it from the tester. The names are one
// list on both sides.
#include "phrasetester/PhraseTesterHost.h"
#include "platform/errorstep.h"
#include "platform/interaction.h"

#include <QVariantList>
#include <functional>

namespace vxa {
class InProcessScriptEngine;
}

namespace vxa::phrasetester {

class classMyExts;

// A call to the IDE the runner could not send: longer than one message to
// the IDE may carry. Nothing was answered, so the phrase's call fails with
// it, as the run's error.
class HostCallRefused : public RuntimeError {
public:
  using RuntimeError::RuntimeError;
};

// Makes one call to the IDE and returns its answer; a failure the IDE
// reports is thrown as a RuntimeError, a call too long to send as a
// HostCallRefused.
using CallIDE = std::function<QVariant(const QString& method, const QVariantList& arguments)>;

// What the runner's script object takes from the IDE with each top-level
// call: the tester's switches and where its files are.
QVariant callState(const classMyExts& exts, bool responseTest, const QString& language, const QString& programFolder);

class RemoteHost : public PhraseTesterHost, public PropertyStore {
public:
  RemoteHost(CallIDE ide, InProcessScriptEngine& engine) : ide_(std::move(ide)), engine_(engine) {}
  // Takes the switches of one call (see callState).
  void apply(const QVariant& state, classMyExts& exts);

  void writeOutput(const QString& text, qint64 colour) override;
  void queueWave(const QueuedWave& wave) override;
  PropertyStore& bag() override { return *this; }
  ScriptEngine& engine() override;
  bool responseTestMode() const override { return responseTest_; }
  QString language() const override { return language_; }
  QString fetchPrompt(const QString& name, QString* wording) override;
  bool remoteFileExists(const QString& serverPath) override;
  QString promptWording(const QString& serverPath) override;
  QDateTime askDate(const QString& caption) override;
  QString programFolder() const override { return programFolder_; }
  // Runs Voicelet here, so a stop of the run ends it with the runner.
  bool renderSpeech(const QString& text, const QString& wavePath) override;
  void breakIntoImmediateMode() override;

  void ClearProps() override;
  bool bPropExists(const QString& strPropName) const override;
  double lGetPropLong(const QString& strPropName) const override;
  bool bGetPropBool(const QString& strPropName) const override;
  QString strGetPropString(const QString& strPropName) const override;
  QVariant varGetPropObject(const QString& strPropName) const override;
  void AddProp(const QString& strPropName, const QVariant& vValue, const QString& strType) override;
  void RemoveProp(const QString& strPropName) override;
  void DumpPropsToOutput() const override;

private:
  CallIDE ide_;
  InProcessScriptEngine& engine_;
  bool responseTest_ = false;
  QString language_, programFolder_;
};

// The runner's question boxes: asked in the IDE through its seam.
class RemoteInteraction : public WindowlessInteraction {
public:
  explicit RemoteInteraction(CallIDE ide) : ide_(std::move(ide)) {}
  Answer message(const MessageRequest& request) override;
  std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;

private:
  CallIDE ide_;
};

// The IDE's side: answers one call of the runner from the tester. Every
// question box a run shows can stop the run (stopRun): a cancelled yes/no or
// date box at once, a cancelled text box the second time in a row (the
// first gives the empty answer). A notice with OK only is no question: it
// neither counts nor breaks the row. Once the run is stopped, later
// questions of that run are answered as cancelled without being shown.
class HostCallAnswerer {
public:
  HostCallAnswerer(PhraseTesterHost& host, PropertyStore& bag, std::function<void()> stopRun)
      : host_(host), bag_(bag), stopRun_(std::move(stopRun)) {}
  QVariant answer(const QString& method, const QVariantList& arguments);
  // A new run starts with no cancelled box behind it.
  void newRun() {
    cancelledLast_ = false;
    stopped_ = false;
  }

private:
  QVariant message(const QVariantList& arguments);
  QVariant input(const QVariantList& arguments);
  QVariant date(const QVariantList& arguments);
  void counted(bool cancelled);
  void stop();

  PhraseTesterHost& host_;
  PropertyStore& bag_;
  std::function<void()> stopRun_;
  bool cancelledLast_ = false;
  bool stopped_ = false;
};

}  // namespace vxa::phrasetester
