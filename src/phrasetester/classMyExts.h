#pragma once
// The object through which phrase code talks to the tester. The engine
// knows it under "Blah" with its members global, so phrase code calls
// AddPrompt, GetPropLong and the rest by their bare names. Every Add method
// logs what the phrase would say and queues the wave it would play; the
// property requests answer from the bag or ask the author. Phrase code may
// pass the trailing flags of AddDate, AddDateTime and AddTTS and a default
// to GetPropBool, so they are taken, though the tester has no use for them.
//
// No C++ exception may leave a member: the engine's stack lies between the
// member and the caller, so each member catches its own errors.
#include "shell/ProgramFolderFiles.h"
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

namespace vxa::phrasetester {

class PhraseTesterHost;

// Windows colour values of the output pane.
inline constexpr qint64 kBlack = 0;
inline constexpr qint64 kBlue = 16711680;
inline constexpr qint64 kRed = 255;

// The spoken prompts' folder and wave, named with the program folder's files.
using vxa::kTTSFolderName;
using vxa::kVoiceletOutputName;
inline const QString kConstructedPathText = QStringLiteral("[constructed path name, no text available]");
inline const QString kResponseTestMissingText =
    QStringLiteral("(response test error) new variable encountered not included in the response file: ");

class classMyExts : public QObject {
  Q_OBJECT
public:
  explicit classMyExts(PhraseTesterHost& host, QObject* parent = nullptr);

  bool bSilent = false;
  bool bDebug = false;

  Q_INVOKABLE void myLog(const QString& strString, qint64 lColor = 0);

  Q_INVOKABLE void ClearPropBag();
  Q_INVOKABLE bool HaveObjectPresentation() { return false; }
  Q_INVOKABLE void AddObjectPresentation(bool bSayExtension = false, bool bSayCity = false,
                                         bool bSayDepartment = false);
  Q_INVOKABLE void AddObjectPresentationIndexed(int iIndex);
  Q_INVOKABLE void AddDate(double lDate, bool bBoolean = true);
  Q_INVOKABLE void AddDateTime(double lDate, bool bBoolean = true);
  Q_INVOKABLE void AddNumber(const QString& strNumber);
  Q_INVOKABLE void AddObject(const QString& strName);
  Q_INVOKABLE void AddPrompt(const QString& strPromptName);
  Q_INVOKABLE void AddSpelledString(const QString& strString);
  Q_INVOKABLE void AddTime(const QVariant& lTime);
  Q_INVOKABLE bool AddTTS(const QString& strString, bool bBoolean = false);
  Q_INVOKABLE void AddVariant(const QString& strName);

  Q_INVOKABLE bool DoesPropExist(const QString& strPropName);
  Q_INVOKABLE bool DoesPropObjectExist(const QString& strPropName);
  Q_INVOKABLE int GetPropLong(const QString& strPropName, double lDefault = 0);
  Q_INVOKABLE QString GetPropString(const QString& strPropName, const QString& strDefault = QString());
  Q_INVOKABLE bool GetPropBool(const QString& strPropName, bool bDefault = false);
  Q_INVOKABLE double GetPropDate(const QString& strPropName);

  Q_INVOKABLE void LogDiagnostic(const QVariant& iLogLevel, const QString& strLogString);
  Q_INVOKABLE void PushEvent(const QVariant&) {}
  Q_INVOKABLE void PushEventName(const QVariant&) {}
  Q_INVOKABLE void RemoveProp(const QString& strPropName);
  Q_INVOKABLE void SetPropBool(const QString& strPropName, bool bDefault = false);
  Q_INVOKABLE void SetPropLong(const QString& strPropName, double lDefault = 0);
  Q_INVOKABLE void SetPropString(const QString& strPropName, const QString& strDefault = QString());
  Q_INVOKABLE void DumpToMonitor(const QString& text);
  Q_INVOKABLE void DumpProps();
  Q_INVOKABLE void DumpText(const QString& strString);
  Q_INVOKABLE bool ReserveTTS();
  Q_INVOKABLE void FunctionBreak();

private:
  void debugLine(const QString& text);
  // Stores the property and lets the header's function speak it.
  void storeAndRun(const QString& prop, const QVariant& value, const QString& type, const QString& function);
  void runHeaderFunction(const QString& function);
  void queueLocal(const QString& path);
  // The steps every property request takes before asking: silent gives the
  // empty answer, a known property the bag's value (fromBag), a response
  // test logs the missing name. True when the request is answered.
  bool answeredWithoutAsking(const QString& strPropName, const std::function<void()>& fromBag);

  PhraseTesterHost& host_;
};

// The dummy wave AddObject and AddVariant queue for a name ("" for none).
QString dummyWaveForObject(const QString& strName);
QString dummyWaveForVariant(const QString& strName);

}  // namespace vxa::phrasetester
