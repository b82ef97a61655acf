#include "phrasetester/classMyExts.h"

#include "phrasetester/NumberText.h"
#include "phrasetester/PhraseTesterHost.h"
#include "phrasetester/PropertyBag.h"
#include "phrasetester/RunnerCalls.h"
#include "platform/errorstep.h"
#include "platform/fso.h"
#include "platform/interaction.h"
#include "platform/scriptengine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QRegularExpression>

namespace vxa::phrasetester {

namespace {

const ProcedureName where(const char* procedure) {
  return {QString::fromLatin1(procedure), QStringLiteral("Class Module"), QStringLiteral("classMyExts")};
}

// Runs a member's body; an error leaves out only that body's effect. A
// host call too long to send is no such error: the phrase's call got no
// answer, so it fails at the phrase's line, and so does the run unless the
// phrase catches it. No exception may cross the engine's stack, so the
// failure is handed to the engine, which throws it when the member returns.
template <typename F>
void quietly(const QObject& member, F body) {
  try {
    body();
  } catch (const HostCallRefused& refused) {
    if (QJSEngine* engine = qjsEngine(&member)) engine->throwError(refused.description());
  } catch (...) {
  }
}

// The name as a question shows it: one past the bag's bound is cut as it
// is on its way to the bag, which then refuses the answer with its own
// message, so the question is asked whatever the name's length.
QString askedName(const QString& strPropName) { return cutPastTheBound(strPropName, kLongestPropName); }

bool nameIn(const QString& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name == QLatin1String(n)) return true;
  return false;
}

}  // namespace

QString dummyWaveForObject(const QString& strName) {
  const QString n = strName.toUpper();
  if (nameIn(n, {"VOICENAME", "LOCATIONNAME", "SENDERVOICENAME", "SENDERLOCATION"}))
    return QStringLiteral("DummyVoiceName.wav");
  if (nameIn(n, {"UMRMESSAGESTREAM", "MESSAGESTREAMS", "MULTIPART.PARTAUDIO"}))
    return QStringLiteral("DummyAudioRecording.wav");
  if (n == QLatin1String("SUBJECT")) return QStringLiteral("DummySubject.wav");
  if (nameIn(n, {"BODY", "SUMMARIZEBODY", "MESSAGE.BODY", "MULTIPART.PARTBODYTEXT"}))
    return QStringLiteral("DummyBody.wav");
  return {};
}

QString dummyWaveForVariant(const QString& strName) {
  const QString n = strName.trimmed().toUpper();
  if (nameIn(n, {"VOICENAME", "LOCATIONNAME", "SENDERVOICENAME", "SENDERLOCATION", "RULESETVOICENAME",
                 "NOTIFYNAME", "MAILUSERVOICENAME", "ORGANIZERVOICENAME", "STRLOCATIONVOICESTREAM", "STRVOICENAME",
                 "NDRVOICENAME", "RECIPIENTLOCATIONVOICE", "PLVOICENAME", "RECORDEDNAME", "MEETING.OWNERVOICENAME",
                 "PARTICIPANTVOICENAME"}))
    return QStringLiteral("DummyVoiceName.wav");
  if (nameIn(n, {"GREETING", "ALTERNATEGREETING", "DAYGREETING", "NIGHTGREETING", "HOLIDAYGREETING",
                 "BUSYGREETING", "INTERNALGREETING"}))
    return QStringLiteral("DummyGreeting.wav");
  if (n == QLatin1String("QUESTION")) return QStringLiteral("DummyInterviewQuestion.wav");
  return QStringLiteral("DummyAudioRecording.wav");
}

classMyExts::classMyExts(PhraseTesterHost& host, QObject* parent) : QObject(parent), host_(host) {}

void classMyExts::myLog(const QString& strString, qint64 lColor) {
  if (bSilent) return;
  runStep(where("myLog"), [&] { host_.writeOutput(strString, lColor > 0 ? lColor : kBlack); });
}

void classMyExts::debugLine(const QString& text) {
  if (bDebug) myLog(text, kBlack);
}

void classMyExts::queueLocal(const QString& path) { host_.queueWave({path, true}); }

void classMyExts::runHeaderFunction(const QString& function) {
  // The header's functions take one array; the tester passes it empty.
  host_.engine().run(function, {QVariant(QVariantList{QVariant()})});
}

void classMyExts::storeAndRun(const QString& prop, const QVariant& value, const QString& type,
                              const QString& function) {
  host_.bag().AddProp(prop, value, type);
  runHeaderFunction(function);
}

void classMyExts::ClearPropBag() { host_.bag().ClearProps(); }

void classMyExts::AddObjectPresentation(bool bSayExtension, bool bSayCity, bool bSayDepartment) {
  quietly(*this, [&] {
    debugLine(QStringLiteral("[AddObjectPresentation]"));
    PropertyStore& bag = host_.bag();
    bag.AddProp(QStringLiteral("COPI.SayExtension"), bSayExtension, QStringLiteral("BOOLEAN"));
    if (bSayExtension) bag.AddProp(QStringLiteral("COPI.DTMFID"), QStringLiteral("1234"), QStringLiteral("STRING"));
    bag.AddProp(QStringLiteral("COPI.SayCity"), bSayCity, QStringLiteral("BOOLEAN"));
    if (bSayCity) bag.AddProp(QStringLiteral("COPI.City"), QStringLiteral("City Name"), QStringLiteral("STRING"));
    bag.AddProp(QStringLiteral("COPI.SayDepartment"), bSayDepartment, QStringLiteral("BOOLEAN"));
    if (bSayDepartment)
      bag.AddProp(QStringLiteral("COPI.Department"), QStringLiteral("Department Name"), QStringLiteral("STRING"));
    storeAndRun(QStringLiteral("COPI.DisplayName"), QStringLiteral("Object Name"), QStringLiteral("STRING"),
                QStringLiteral("PresentObject"));
  });
}

void classMyExts::AddObjectPresentationIndexed(int iIndex) {
  quietly(*this, [&] {
    debugLine(QStringLiteral("[AddObjectPresentationIndexed]"));
    storeAndRun(QStringLiteral("COPI.Index"), iIndex, QStringLiteral("LONG"), QStringLiteral("PresentObject"));
  });
}

void classMyExts::AddDate(double lDate, bool) {
  quietly(*this, [&] {
    debugLine(QStringLiteral("[AddDate]=") + numberText(lDate));
    storeAndRun(QStringLiteral("DateTime"), lDate, QStringLiteral("LONG"), QStringLiteral("fn_DateOnly"));
  });
}

void classMyExts::AddDateTime(double lDate, bool) {
  quietly(*this, [&] {
    debugLine(QStringLiteral("[AddDateTime]=") + numberText(lDate));
    storeAndRun(QStringLiteral("DateTime"), lDate, QStringLiteral("LONG"), QStringLiteral("fn_DateTime"));
  });
}

void classMyExts::AddTime(const QVariant& lTime) {
  runStep(where("AddTime"), [&] {
    try {
      debugLine(QStringLiteral("Add Date/Time=") + propValueText(lTime));
      storeAndRun(QStringLiteral("DateTime"), lTime, QStringLiteral("LONG"), QStringLiteral("fn_DateTime"));
    } catch (const ScriptFailure& failure) {
      // The message names the script's own error, not the number any other
      // exception gets.
      throw RuntimeError(failure.error().number, failure.error().description);
    }
  });
}

void classMyExts::AddNumber(const QString& strNumber) {
  quietly(*this, [&] {
    debugLine(QStringLiteral("[AddNumber]=") + strNumber);
    // Anything but a plain number reaches Add_Number as a string, never as code.
    const QString argument = isPlainNumber(strNumber) ? strNumber : scriptStringLiteral(strNumber);
    host_.engine().executeStatement(QStringLiteral("Add_Number (") + argument + u')');
  });
}

void classMyExts::AddSpelledString(const QString& strString) {
  quietly(*this, [&] {
    debugLine(QStringLiteral("AddSpelledString=") + strString);
    host_.engine().executeStatement(QStringLiteral("SpellString (") + scriptStringLiteral(strString) + u')');
  });
}

void classMyExts::AddObject(const QString& strName) {
  quietly(*this, [&] {
    debugLine(QStringLiteral("Add Object=") + strName);
    const QString file = dummyWaveForObject(strName);
    const QString path = file.isEmpty() ? QString() : host_.programFolder() + u'/' + file;
    queueLocal(path);
    myLog(QStringLiteral("AddOject=") + path, kBlue);
  });
}

void classMyExts::AddVariant(const QString& strName) {
  quietly(*this, [&] {
    debugLine(QStringLiteral("Add Variant=") + strName);
    const QString path = host_.programFolder() + u'/' + dummyWaveForVariant(strName);
    queueLocal(path);
    myLog(QStringLiteral("AddVariant=") + path, kBlue);
  });
}

void classMyExts::AddPrompt(const QString& strPromptName) {
  quietly(*this, [&] {
    QString wording;
    QString argument = strPromptName;
    QString path = host_.fetchPrompt(strPromptName, &wording);
    if (!path.isEmpty() && host_.remoteFileExists(path)) {
      host_.queueWave({path, false});
    } else {
      // A path the phrase code built itself, usually from promptDir.
      static const QRegularExpression folder(QStringLiteral("/Sombreline/"),
                                             QRegularExpression::CaseInsensitiveOption);
      argument.replace(folder, QStringLiteral("/sombreline/"));
      if (host_.remoteFileExists(argument)) {
        wording = host_.promptWording(argument);
        if (wording.isEmpty()) wording = kConstructedPathText;
        path = argument;
        host_.queueWave({path, false});
      }
    }
    if (bDebug) {
      myLog(QStringLiteral("Prompt Name = ") + argument, kBlack);
      myLog(QStringLiteral("Path = ") + path, kBlack);
      myLog(QStringLiteral("Text = ") + wording, kBlue);
    } else {
      myLog(wording, kBlue);
    }
    const QString language = host_.language().toUpper();
    if (language == QLatin1String("JPN") || language == QLatin1String("CHT") || language == QLatin1String("KOR"))
      myLog(QStringLiteral(" "), kBlack);
    debugLine(QStringLiteral("****"));
  });
}

bool classMyExts::AddTTS(const QString& strString, bool) {
  bool result = false;
  quietly(*this, [&] {
    debugLine(QStringLiteral("Add TTS=") + strString);
    if (strString.isEmpty()) return;
    const QString folder = host_.programFolder() + u'/' + kTTSFolderName;
    QDir().mkpath(folder);
    int number = 0;
    while (QFileInfo::exists(folder + QStringLiteral("/TMPTTSWAV%1.wav").arg(number))) ++number;
    const QString wave = folder + QStringLiteral("/TMPTTSWAV%1.wav").arg(number);
    const QString rendered = host_.programFolder() + u'/' + kVoiceletOutputName;
    // A failed render must never leave the previous call's speech behind.
    QFile::remove(rendered);
    // The render is the run's own work, not the user's time: it counts
    // towards the time limit, which ends it together with the run.
    host_.renderSpeech(strString, rendered);
    if (QFileInfo(rendered).isFile()) {
      QFile::remove(wave);
      // A wave the disk cannot hold whole is not left half there, and the
      // log says why it is missing.
      if (const std::optional<StepFailure> failed = failureOfStep([&] { fso::copyFile(rendered, wave); }))
        myLog(QStringLiteral("[ADD TTS] ") + failed->description, kRed);
    }
    queueLocal(wave);
    myLog(QStringLiteral("[ADD TTS] ") + strString + QStringLiteral(" --> ") + wave, kBlue);
    result = true;
  });
  return result;
}

bool classMyExts::answeredWithoutAsking(const QString& strPropName, const std::function<void()>& fromBag) {
  if (bSilent) return true;
  if (host_.bag().bPropExists(strPropName)) {
    fromBag();
    return true;
  }
  if (!host_.responseTestMode()) return false;
  myLog(kResponseTestMissingText + strPropName, kBlack);
  return true;
}

bool classMyExts::DoesPropExist(const QString& strPropName) { return host_.bag().bPropExists(strPropName); }
bool classMyExts::DoesPropObjectExist(const QString& strPropName) { return host_.bag().bPropExists(strPropName); }

int classMyExts::GetPropLong(const QString& strPropName, double lDefault) {
  int result = 0;
  quietly(*this, [&] {
    PropertyStore& bag = host_.bag();
    const auto asLong = [&](double number) {
      const double value = roundHalfEven(number);
      if (!fitsInLong(value)) throw RuntimeError(errnum::kOverflow);
      result = static_cast<int>(value);
    };
    for (;;) {
      if (answeredWithoutAsking(strPropName, [&] { asLong(bag.lGetPropLong(strPropName)); })) return;
      std::optional<QString> answer;
      {
        ScriptEngine::WatchdogPause pause(host_.engine());
        answer = interaction().input(askedName(strPropName) + QStringLiteral(": "),
                                     QStringLiteral("GetPropLong - ") + askedName(strPropName), numberText(lDefault));
        if (!answer || !isLongAnswer(*answer)) {
          // A notice cancelled is a run already stopped: ask no more.
          if (msgBox(kInvalidLongInputText, Buttons::OK) == Answer::Cancel) return;
          continue;
        }
      }
      // A number answered is the result whether or not the bag takes it (a
      // name too long for it), so the question is asked once.
      bag.AddProp(strPropName, *answer, QStringLiteral("LONG"));
      asLong(leadingNumber(*answer));
      return;
    }
  });
  return result;
}

QString classMyExts::GetPropString(const QString& strPropName, const QString& strDefault) {
  QString result;
  quietly(*this, [&] {
    PropertyStore& bag = host_.bag();
    if (answeredWithoutAsking(strPropName, [&] { result = bag.strGetPropString(strPropName); })) return;
    ScriptEngine::WatchdogPause pause(host_.engine());
    result = interaction()
                 .input(askedName(strPropName) + QStringLiteral(": "),
                        QStringLiteral("GetPropString - ") + askedName(strPropName), strDefault)
                 .value_or(QString());
    bag.AddProp(strPropName, result, QStringLiteral("STRING"));
  });
  return result;
}

bool classMyExts::GetPropBool(const QString& strPropName, bool) {
  bool result = false;
  quietly(*this, [&] {
    PropertyStore& bag = host_.bag();
    if (answeredWithoutAsking(strPropName, [&] { result = bag.bGetPropBool(strPropName); })) return;
    ScriptEngine::WatchdogPause pause(host_.engine());
    // Cancel (Escape, the close button) stops the run: nothing is stored.
    const Answer answer = msgBox(askedName(strPropName) + QStringLiteral(": Yes=TRUE, No=False"),
                                 Buttons::YesNoCancel, QStringLiteral("GetPropBool - ") + askedName(strPropName));
    if (answer == Answer::Cancel) return;
    result = answer == Answer::Yes;
    bag.AddProp(strPropName, result, QStringLiteral("BOOLEAN"));
  });
  return result;
}

double classMyExts::GetPropDate(const QString& strPropName) {
  double result = 0;
  quietly(*this, [&] {
    PropertyStore& bag = host_.bag();
    if (answeredWithoutAsking(strPropName,
                              [&] { result = leadingNumber(bag.varGetPropObject(strPropName).toString()); }))
      return;
    ScriptEngine::WatchdogPause pause(host_.engine());
    const QDateTime when = host_.askDate(QStringLiteral("Get date time: ") + askedName(strPropName));
    // A cancelled date form (no date) stops the run: nothing is stored.
    if (!when.isValid()) return;
    result = localMilliseconds(when);
    bag.AddProp(strPropName, result, QStringLiteral("DATE"));
  });
  return result;
}

void classMyExts::LogDiagnostic(const QVariant&, const QString& strLogString) {
  debugLine(QStringLiteral("[LOGDIAGNOSTIC] +") + strLogString);
}

void classMyExts::RemoveProp(const QString& strPropName) {
  debugLine(QStringLiteral("[REMOVEPROP] ") + strPropName);
  host_.bag().RemoveProp(strPropName);
}

void classMyExts::SetPropBool(const QString& strPropName, bool bDefault) {
  host_.bag().AddProp(strPropName, bDefault, QStringLiteral("BOOLEAN"));
}
void classMyExts::SetPropLong(const QString& strPropName, double lDefault) {
  host_.bag().AddProp(strPropName, lDefault, QStringLiteral("LONG"));
}
void classMyExts::SetPropString(const QString& strPropName, const QString& strDefault) {
  host_.bag().AddProp(strPropName, strDefault, QStringLiteral("STRING"));
}

void classMyExts::DumpToMonitor(const QString& text) { debugLine(QStringLiteral("[DumpToMonitor] ") + text); }
void classMyExts::DumpProps() { host_.bag().DumpPropsToOutput(); }
void classMyExts::DumpText(const QString& strString) { debugLine(QStringLiteral("[DumpText] ") + strString); }

bool classMyExts::ReserveTTS() {
  if (!bDebug || bSilent) return true;
  ScriptEngine::WatchdogPause pause(host_.engine());
  // Cancel stops the run, as on every question a run asks.
  return msgBox(QStringLiteral("Grant TTS resrouce?"), Buttons::YesNoCancel) == Answer::Yes;
}

void classMyExts::FunctionBreak() {
  myLog(QStringLiteral("[BREAK]"), kBlack);
  host_.breakIntoImmediateMode();
}

}  // namespace vxa::phrasetester
