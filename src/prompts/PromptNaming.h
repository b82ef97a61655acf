#pragma once
// The names of the prompt tree: prompt folders, the directories a phrase
// server names, the language of a phrase-server file, the numbered names of
// new waves and the readable names and wordings a new prompt is given. All
// of them come from server files or from the author, and end up in server
// paths or in lines of INI-style files, so each rule here says what is
// refused before anything is written.
#include "platform/sftpclient.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vxa::prompts {

inline const QString kWaveExtension = QStringLiteral(".wav");

// Prompt root ("/opt/.../prompts/"), language code, "/", codec folder, "/",
// directory: the folder that holds one directory's waves and prompt list.
QString strPromptFolder(const QString& promptRoot, const QString& language, const QString& codec,
                        const QString& directory);

// The pieces of a [Main] Path value, split at every ";", kept as they stand
// (blanks and empty pieces included).
QStringList promptDirectories(const QString& pathValue);

// A directory name ends up as one level of a server path: empty, ".", "..",
// and names holding "/", "\" or a control character are refused.
bool bUsableDirectoryName(const QString& directory);
inline const QString kUnusableDirectoryText =
    QStringLiteral("This prompt directory name cannot be used as a folder on the server: ");

// The language code of a phrase-server file name ("Main_enu.ps" gives
// "ENU"): the three characters in front of the first ".", upper-cased; ""
// when there is no "." or fewer than three characters before it.
QString strPhraseFileLanguage(const QString& fileName);

// The number a wave's name carries: the digits that stand directly in front
// of its last four characters (".wav"); 0 when there are none.
qint64 waveNumber(const QString& fileName);

// The number of the next wave with this prefix in a folder, as text of at
// least three digits: one more than the largest number among the folder's
// files whose names hold the prefix (any case; folders never count), and
// never one whose name (prefix, number, ".wav") the folder already holds.
QString strNextWaveNumber(const QList<SftpEntry>& folderEntries, const QString& prefix);

// Why a readable name cannot be a prompt's name, or "" when it can. It is
// a key of the phrase server's [Prompts] section, so every name the section
// cannot hold as a key is refused (ini::keyNameProblem: "[" or ";" in
// front, "=", blanks at the ends, tabs and other characters that do not
// show), and it stands inside the quotes of an AddPrompt call, so a double
// quote or a backslash is refused too, as is ";" anywhere.
QString strReadableNameProblem(const QString& name);
inline const QString kBadReadableNameText = QStringLiteral("This readable name cannot be used: it ");
inline const QString kReadableNameInUseText = QStringLiteral("That readable name is already in use for this phrase");

// The prompt list keeps its text in the 8-bit code page, and its reader
// gives back at most kIniValueLimit characters of a wording. Why a wording
// cannot be stored, naming the characters the code page has not; "" when
// it can.
QString strWordingProblem(const QString& wording);
// The same code-page rule for a prompt directory, whose name, with the
// language, begins the section of each of its waves in the prompt list.
QString strDirectoryCodePageProblem(const QString& directory, const QString& language);
inline const QString kWordingCodePageText = QStringLiteral(
    "The prompt list keeps its wordings in the 8-bit code page Windows-1252, which has none of these characters of "
    "the full text: ");
inline const QString kDirectoryCodePageText = QStringLiteral(
    "The prompt list names its waves in the 8-bit code page Windows-1252, which has none of these characters of the "
    "prompt directory: ");

// The wording as the prompt list stores it: one line, each line break (and
// each run of them) turned into one blank.
QString strOneLineWording(const QString& wording);

}  // namespace vxa::prompts
