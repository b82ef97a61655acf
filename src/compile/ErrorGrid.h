#pragma once
// The error grid gridError: the compile's messages with their files and
// lines. The reader of an error file replaces its rows; AddErrorToGrid adds
// single messages (the JavaScript check's). Showing the grid, its menu item
// and the window's layout are the window's, after these have run.
#include <QString>
#include <optional>

namespace vxa {

class Grid;
class ServerFiles;

namespace errorgrid {
inline const QString kScript = QStringLiteral("Script");
inline const QString kLineNumber = QStringLiteral("LineNumber");
inline const QString kFileName = QStringLiteral("FileName");
inline const QString kSeverity = QStringLiteral("Severity");
inline const QString kDescription = QStringLiteral("Description");
inline const QString kError = QStringLiteral("[error]");
inline const QString kWarning = QStringLiteral("[warning]");
}  // namespace errorgrid

// The grid's design: a heading row with the captions, Script, LineNumber and
// FileName hidden, Severity and Description shown.
void setUpErrorGridColumns(Grid& gridError);

// Lists the messages of an error file: the grid is emptied (heading row
// included) and gets one row per message line; a message that names no file
// gets strDefaultFilePath (the script's with bScript, else the phrase
// server's); every marker-form message raises iErrorCount. Returns the
// number of rows listed, or nothing (and no change) when the file does not
// exist.
std::optional<int> ParseScriptForErrors(Grid& gridError, const QString& strErrFilePath, bool bScript,
                                        const QString& strDefaultFilePath, int& iErrorCount);

// Adds one message unless an equal one (description and file without
// regard to case, same line) is listed. True when a row was added.
bool AddErrorToGrid(Grid& gridError, const QString& strDescription, int lLine, const QString& strRemoteFilePath,
                    bool bError, int iTab);

// Where the message of a row points: its file (a trailing apostrophe cut)
// and the line to hand to the code positioning (the stored index less one,
// so that the message's own line is selected). Nothing for a row outside the grid, a message without a
// file, or a file that would lie outside the local mirror.
struct ErrorJump {
  QString strFileName;
  int lLine = 0;
};
std::optional<ErrorJump> errorJumpOfRow(const Grid& gridError, int row, ServerFiles& files);

}  // namespace vxa
