#include "phrasetester/RunnerCalls.h"

#include "phrasetester/PhraseRun.h"
#include "phrasetester/PropertyBag.h"
#include "phrasetester/TesterOutputPane.h"
#include "phrasetester/classMyExts.h"
#include "platform/errorstep.h"
#include "platform/process.h"
#include "platform/scriptengine.h"

#include <QFile>
#include <QFileInfo>

namespace vxa::phrasetester {

namespace {
const QString kSilent = QStringLiteral("silent"), kDebug = QStringLiteral("debug"),
              kResponseTest = QStringLiteral("responseTest"), kLanguage = QStringLiteral("language"),
              kProgramFolder = QStringLiteral("programFolder");

// The host calls, by the names both sides of the pipe use.
const QString kAskDate = QStringLiteral("askDate");
const QString kBagAddProp = QStringLiteral("bag.AddProp");
const QString kBagClearProps = QStringLiteral("bag.ClearProps");
const QString kBagDumpPropsToOutput = QStringLiteral("bag.DumpPropsToOutput");
const QString kBagRemoveProp = QStringLiteral("bag.RemoveProp");
const QString kBagBGetPropBool = QStringLiteral("bag.bGetPropBool");
const QString kBagBPropExists = QStringLiteral("bag.bPropExists");
const QString kBagLGetPropLong = QStringLiteral("bag.lGetPropLong");
const QString kBagStrGetPropString = QStringLiteral("bag.strGetPropString");
const QString kBagVarGetPropObject = QStringLiteral("bag.varGetPropObject");
const QString kBreakIntoImmediateMode = QStringLiteral("breakIntoImmediateMode");
const QString kFetchPrompt = QStringLiteral("fetchPrompt");
const QString kInput = QStringLiteral("input");
const QString kMessage = QStringLiteral("message");
const QString kPromptWording = QStringLiteral("promptWording");
const QString kQueueWave = QStringLiteral("queueWave");
const QString kRemoteFileExists = QStringLiteral("remoteFileExists");
const QString kWriteOutput = QStringLiteral("writeOutput");

QString str(const QVariantList& a, int i) { return a.value(i).toString(); }

// A name or value for the bag as it crosses to the IDE, cut past the
// bound the bag holds.
QVariant forTheBag(const QVariant& value, qsizetype longest) {
  if (value.typeId() != QMetaType::QString) return value;
  return cutPastTheBound(value.toString(), longest);
}
}  // namespace

QVariant callState(const classMyExts& exts, bool responseTest, const QString& language, const QString& programFolder) {
  return QVariantMap{{kSilent, exts.bSilent},
                     {kDebug, exts.bDebug},
                     {kResponseTest, responseTest},
                     {kLanguage, language},
                     {kProgramFolder, programFolder}};
}

// --- The runner's side -------------------------------------------------------

void RemoteHost::apply(const QVariant& state, classMyExts& exts) {
  if (!state.isValid()) return;
  const QVariantMap map = state.toMap();
  exts.bSilent = map.value(kSilent).toBool();
  exts.bDebug = map.value(kDebug).toBool();
  responseTest_ = map.value(kResponseTest).toBool();
  language_ = map.value(kLanguage).toString();
  programFolder_ = map.value(kProgramFolder).toString();
}

ScriptEngine& RemoteHost::engine() { return engine_; }

// Only what the pane shows of the text is sent, its cut already made.
void RemoteHost::writeOutput(const QString& text, qint64 colour) {
  ide_(kWriteOutput, {shownOutput(text), colour});
}
void RemoteHost::queueWave(const QueuedWave& wave) { ide_(kQueueWave, {wave.path, wave.local}); }

QString RemoteHost::fetchPrompt(const QString& name, QString* wording) {
  const QVariantList answer = ide_(kFetchPrompt, {name}).toList();
  if (wording) *wording = str(answer, 1);
  return str(answer, 0);
}

bool RemoteHost::remoteFileExists(const QString& serverPath) {
  return ide_(kRemoteFileExists, {serverPath}).toBool();
}
QString RemoteHost::promptWording(const QString& serverPath) {
  return ide_(kPromptWording, {serverPath}).toString();
}
QDateTime RemoteHost::askDate(const QString& caption) {
  return ide_(kAskDate, {caption}).toDateTime();
}

bool RemoteHost::renderSpeech(const QString& text, const QString& wavePath) {
  bool rendered = false;
  try {
    const qint64 pid = startProgram(programFolder_ + u'/' + kVoiceletName, voiceletArguments(text));
    // The run's time limit or a stop ends the wait and the program.
    rendered = waitForProcessWhile(pid, kToolTimeLimitMs, [this] { return !engine_.interrupted(); });
  } catch (const RuntimeError&) {
  }
  // A render cut short leaves no half-written wave to be queued.
  if (!rendered) QFile::remove(wavePath);
  return QFileInfo(wavePath).isFile();
}

void RemoteHost::breakIntoImmediateMode() { ide_(kBreakIntoImmediateMode, {}); }

void RemoteHost::ClearProps() { ide_(kBagClearProps, {}); }
bool RemoteHost::bPropExists(const QString& n) const { return ide_(kBagBPropExists, {n}).toBool(); }
double RemoteHost::lGetPropLong(const QString& n) const {
  return ide_(kBagLGetPropLong, {n}).toDouble();
}
bool RemoteHost::bGetPropBool(const QString& n) const { return ide_(kBagBGetPropBool, {n}).toBool(); }
QString RemoteHost::strGetPropString(const QString& n) const {
  return ide_(kBagStrGetPropString, {n}).toString();
}
QVariant RemoteHost::varGetPropObject(const QString& n) const {
  return ide_(kBagVarGetPropObject, {n});
}
void RemoteHost::AddProp(const QString& n, const QVariant& v, const QString& type) {
  ide_(kBagAddProp, {forTheBag(n, kLongestPropName), forTheBag(v, kLongestPropValue), type});
}
void RemoteHost::RemoveProp(const QString& n) { ide_(kBagRemoveProp, {n}); }
void RemoteHost::DumpPropsToOutput() const { ide_(kBagDumpPropsToOutput, {}); }

Answer RemoteInteraction::message(const MessageRequest& r) {
  return Answer(ide_(kMessage, {r.text, r.title, int(r.buttons), int(r.icon), int(r.defaultAnswer)})
                    .toInt());
}

std::optional<QString> RemoteInteraction::input(const QString& prompt, const QString& title,
                                                const QString& defaultText) {
  const QVariantList answer = ide_(kInput, {prompt, title, defaultText}).toList();
  if (!answer.value(0).toBool()) return std::nullopt;
  return str(answer, 1);
}

// --- The IDE's side ----------------------------------------------------------

void HostCallAnswerer::stop() {
  stopped_ = true;
  stopRun_();
}

void HostCallAnswerer::counted(bool cancelled) {
  if (cancelled && cancelledLast_) stop();
  cancelledLast_ = cancelled;
}

QVariant HostCallAnswerer::message(const QVariantList& a) {
  const MessageRequest request{str(a, 0), str(a, 1), Buttons(a.value(2).toInt()), Icon(a.value(3).toInt()),
                               Answer(a.value(4).toInt())};
  if (stopped_) return int(Answer::Cancel);
  const Answer answer = interaction().message(request);
  if (request.buttons == Buttons::OK) return int(answer);
  // A yes/no question has no empty answer to give: its Cancel stops the run.
  if (answer == Answer::Cancel && request.buttons == Buttons::YesNoCancel) {
    stop();
  } else {
    counted(answer == Answer::Cancel);
  }
  return int(answer);
}

QVariant HostCallAnswerer::input(const QVariantList& a) {
  const std::optional<QString> answer =
      stopped_ ? std::nullopt : interaction().input(str(a, 0), str(a, 1), str(a, 2));
  if (!stopped_) counted(!answer.has_value());
  return QVariantList{answer.has_value(), answer.value_or(QString())};
}

QVariant HostCallAnswerer::date(const QVariantList& a) {
  // An invalid date is the cancelled form.
  const QDateTime answer = stopped_ ? QDateTime() : host_.askDate(str(a, 0));
  if (!answer.isValid() && !stopped_) stop();
  return answer;
}

QVariant HostCallAnswerer::answer(const QString& m, const QVariantList& a) {
  if (m == kWriteOutput) {
    host_.writeOutput(str(a, 0), a.value(1).toLongLong());
  } else if (m == kQueueWave) {
    host_.queueWave({str(a, 0), a.value(1).toBool()});
  } else if (m == kFetchPrompt) {
    QString wording;
    const QString path = host_.fetchPrompt(str(a, 0), &wording);
    return QVariantList{path, wording};
  } else if (m == kRemoteFileExists) {
    return host_.remoteFileExists(str(a, 0));
  } else if (m == kPromptWording) {
    return host_.promptWording(str(a, 0));
  } else if (m == kAskDate) {
    return date(a);
  } else if (m == kBreakIntoImmediateMode) {
    host_.breakIntoImmediateMode();
  } else if (m == kMessage) {
    return message(a);
  } else if (m == kInput) {
    return input(a);
  } else if (m == kBagClearProps) {
    bag_.ClearProps();
  } else if (m == kBagBPropExists) {
    return bag_.bPropExists(str(a, 0));
  } else if (m == kBagLGetPropLong) {
    return bag_.lGetPropLong(str(a, 0));
  } else if (m == kBagBGetPropBool) {
    return bag_.bGetPropBool(str(a, 0));
  } else if (m == kBagStrGetPropString) {
    return bag_.strGetPropString(str(a, 0));
  } else if (m == kBagVarGetPropObject) {
    return bag_.varGetPropObject(str(a, 0));
  } else if (m == kBagAddProp) {
    bag_.AddProp(str(a, 0), a.value(1), str(a, 2));
  } else if (m == kBagRemoveProp) {
    bag_.RemoveProp(str(a, 0));
  } else if (m == kBagDumpPropsToOutput) {
    bag_.DumpPropsToOutput();
  } else {
    throw RuntimeError(errnum::kInvalidCall, QStringLiteral("No such host call: ") + m);
  }
  return {};
}

}  // namespace vxa::phrasetester
