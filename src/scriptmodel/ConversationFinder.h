#pragma once
// Finding the script of a conversation that a state runs (its gosub or
// goto names only the conversation): the server's conversation folder and
// the folders below it are listed over the server-files seam until a script
// whose name begins with the destination is found.
#include <QString>

namespace vxa {

class ServerFiles;

// The server path of the script, "" when none is found. Extensions are
// tried in the order vxa, cs, csx, each over the whole tree. A folder's own
// files come before anything below it; below it, folders are searched in
// listing order and the search ends at the first match. Names and
// extensions compare without regard to case.
QString strFindConversationScript(ServerFiles& files, const QString& strConversationRoot,
                                  const QString& strDestination);

}  // namespace vxa
