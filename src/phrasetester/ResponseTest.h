#pragma once
// The response test: every phrase of the tester's list is run once per
// response file of its folder, with the bag loaded from that file and no
// questions asked, and the output pane is compared with the file's ".OUT"
// partner. The window supplies the steps; the run decides what is logged.
#include "platform/requiredcallback.h"

#include <QList>
#include <QString>

namespace vxa::phrasetester {

inline const QString kResponseTestCaption = QStringLiteral("Phrase response test");
inline const QString kResponseTestStart = QStringLiteral("Starting phrase test");
inline const QString kResponseTestDebugRefusal = QStringLiteral("You cannot run the response file tests in debug mode");
inline const QString kResponseTestEditsRefusal = QStringLiteral(
    "You cannot run the response file tests while functions have been edited - reload all functions first");
inline const QString kResponseTestComplete = QStringLiteral("Test run complete");
inline const QString kNoPhraseFolderLine = QStringLiteral("    (error) no response file folder found for this phrase");
inline const QString kNoOutFileLine = QStringLiteral("    (error) no response file found for this response file");
inline const QString kOutputMatchesLine = QStringLiteral("    Output file matches");
inline const QString kOutputDiffersLine = QStringLiteral("(error) output file does not match");

struct ResponseTestPhrase {
  int row = 0;  // the phrase's row in the list
  QString name;
};

struct ResponseTestSteps {
  QString root;          // ends in "/"
  QString conversation;
  QList<ResponseTestPhrase> phrases;  // phrase rows only, in list order
  RequiredCallback<void(int row)> selectRow;
  // Empties the bag and loads a response file into it.
  RequiredCallback<void(const QString& responsePath)> loadResponses;
  // Runs the selected phrase as the play command does.
  RequiredCallback<void()> play;
  RequiredCallback<QString()> output;
  // Appends one line to the progress log.
  RequiredCallback<void(const QString& line)> log;
  RequiredCallback<void()> processEvents;
};

struct ResponseTestCount {
  int matched = 0;
  int failed = 0;
};

// Runs every response file of every phrase; an error of one step is
// reported and the run goes on with the next. The last log line is the
// count of matching and failing outputs.
ResponseTestCount runResponseTests(const ResponseTestSteps& steps);

}  // namespace vxa::phrasetester
