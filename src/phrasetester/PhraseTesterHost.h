#pragma once
// What the script object needs of the tester around it: the output pane,
// the wave queue, the property bag, the engine, the prompt lookups on the
// server and the date dialog. In the phrase runner each is a call to the
// IDE, where the tester answers it; tests give their own host.
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace vxa {
class ScriptEngine;
}

namespace vxa::phrasetester {

// The property bag as the script object uses it. In the IDE the tester's
// grid answers (PropertyBag); in the phrase runner each use is a host call
// to the IDE.
class PropertyStore {
public:
  virtual ~PropertyStore() = default;
  virtual void ClearProps() = 0;
  virtual bool bPropExists(const QString& strPropName) const = 0;
  virtual double lGetPropLong(const QString& strPropName) const = 0;
  // Throws RuntimeError 13 when the value does not read as a number.
  virtual bool bGetPropBool(const QString& strPropName) const = 0;
  virtual QString strGetPropString(const QString& strPropName) const = 0;
  virtual QVariant varGetPropObject(const QString& strPropName) const = 0;
  virtual void AddProp(const QString& strPropName, const QVariant& vValue, const QString& strType) = 0;
  virtual void RemoveProp(const QString& strPropName) = 0;
  virtual void DumpPropsToOutput() const = 0;
};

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
  virtual PropertyStore& bag() = 0;
  virtual ScriptEngine& engine() = 0;
  virtual bool responseTestMode() const = 0;
  // The phrase language code (ENU, JPN, ...).
  virtual QString language() const = 0;
  // strFetchPrompt with its wording; "" for a name that is no prompt.
  virtual QString fetchPrompt(const QString& name, QString* wording) = 0;
  virtual bool remoteFileExists(const QString& serverPath) = 0;
  virtual QString promptWording(const QString& serverPath) = 0;
  // The date dialog with the given caption; its chosen moment, or no date
  // (an invalid QDateTime) when the user cancelled it.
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
