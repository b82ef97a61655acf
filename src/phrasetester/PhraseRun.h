#pragma once
// The pieces of a run that need no window: the call built for a function
// with arguments, the name of the joined wave, which queued waves may reach
// the joiner and the player, and the outside programs' argument lists.
#include "phrasetester/PhraseTesterHost.h"
#include "platform/scriptengine.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vxa::phrasetester {

inline const QString kJoinFolderName = QStringLiteral("tmpWAVs");
inline const QString kSplicewellName = QStringLiteral("Splicewell");
inline const QString kVoiceletName = QStringLiteral("Voicelet");
// The labels of a run's error line: the script's own error, a stop (by
// the user or the time limit), and a phrase runner that crashed, could not
// be started or stopped answering.
inline const QString kScriptErrorPrefix = QStringLiteral("[ERROR] Script compilation error: ");
inline const QString kScriptStoppedPrefix = QStringLiteral("[ERROR] Script stopped: ");
inline const QString kRunnerFailedPrefix = QStringLiteral("[ERROR] Phrase runner failed: ");
inline const QString kNoWaveText = QStringLiteral("[INFO] No wave file created from this execution");
inline const QString kParamsPrompt = QStringLiteral("Enter params for function");
inline const QString kParamsTitle = QStringLiteral("Function parameters");
// Outside programs never hold the window for good.
inline constexpr int kToolTimeLimitMs = 60000;

// "Name ( 1, \"x\" )": a number, numbers separated by commas (one argument
// each) or an answer holding a double quote is passed as typed; anything
// else as one string.
QString buildCallStatement(const QString& name, const QString& answer);

// A run's error as the output pane shows it: its label, its description,
// and the line where the engine could tell it, else the entry that was
// running ("" when none was, as in a load).
QString scriptErrorLine(const ScriptError& error, const QString& entry);

// Why an edit of an entry was not pushed into the engine, for the push's
// message: "<why> - Hello was not pushed", and "... and did not run" when a
// run was to follow.
QString notPushedText(const QString& why, const QString& entry, bool runFollows);

// The joined wave's name for a moment: "YYMMDDSSss_tmp.wav" (seconds twice).
QString joinedWaveName(const QDateTime& now);

// True for an absolute path of an existing regular file that starts with a
// RIFF/WAVE header: the only files handed to the joiner or the player.
bool isWaveFile(const QString& path);

// The argument lists of the outside programs.
QStringList splicewellArguments(const QStringList& inputs, const QString& output);
QStringList voiceletArguments(const QString& text);

}  // namespace vxa::phrasetester
