#pragma once
// The prompt list of a prompt folder ("prompt.ini"): its header block, the
// writer of a new, empty list on the server, and the writing of one wording.
#include <QString>

namespace vxa {
class ServerFiles;
}

namespace vxa::prompts {

// The header block a new list starts with: the two 74-character marker
// lines around the notice lines, then one empty line; CR LF line ends.
QString strPromptListHeader();

// Makes sure the server has a prompt list at the server path: when it has
// none, the header block goes through the work file "tempinifile.xyz" in the
// program folder to the server (LF line ends). Failing steps are reported
// and the next one runs. True when the server has a list there afterwards.
bool CreateNewPromptINI(ServerFiles& files, const QString& strPath);

// Writes the wording, as one line, under the key "Text" of the section into
// the local list file; the rest of the file stays as it was. Throws
// vxa::RuntimeError when the file cannot be written.
void writePromptWording(const QString& localList, const QString& section, const QString& wording);

}  // namespace vxa::prompts
