#pragma once
// What the script object needs of the tester around it: the output pane,
// the wave queue, the property bag, the engine, the prompt lookups on the
// server and the date dialog. The tester window is the one host; tests
// give their own.
#include <QDateTime>
#include <QString>

namespace vxa {
class ScriptEngine;
}

namespace vxa::phrasetester {

class PropertyBag;

// One item of the wave queue. A server path such as "/opt/..." may exist
// locally as well, so each item says where it lives; an empty path is an
// item that stands for a recording only a live call has.
struct QueuedWave {
  QString path;
  bool local = false;
  bool operator==(const QueuedWave&) const = default;
};

class PhraseTesterHost {
public:
  virtual ~PhraseTesterHost() = default;
  // Appends one line to the output pane (the script object decides silence).
  virtual void writeOutput(const QString& text, qint64 colour) = 0;
  virtual void queueWave(const QueuedWave& wave) = 0;
  virtual PropertyBag& bag() = 0;
  virtual ScriptEngine& engine() = 0;
  virtual bool responseTestMode() const = 0;
  // The phrase language code (ENU, JPN, ...).
  virtual QString language() const = 0;
  // strFetchPrompt with its wording; "" for a name that is no prompt.
  virtual QString fetchPrompt(const QString& name, QString* wording) = 0;
  virtual bool remoteFileExists(const QString& serverPath) = 0;
  virtual QString promptWording(const QString& serverPath) = 0;
  // The date dialog with the given caption; its chosen moment.
  virtual QDateTime askDate(const QString& caption) = 0;
  // The program folder holding the dummy waves, Voicelet and the TTS folder.
  virtual QString programFolder() const = 0;
  // Renders text as speech into the given wave; false when it did not.
  virtual bool renderSpeech(const QString& text, const QString& wavePath) = 0;
  // A break in phrase code: lets the author run statements in the engine
  // until they go on. Nothing happens where no window can be shown.
  virtual void breakIntoImmediateMode() {}
};

}  // namespace vxa::phrasetester
