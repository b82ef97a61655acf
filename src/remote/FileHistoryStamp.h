#pragma once
// The file-history table keeps one row per server path ever uploaded while
// the history is on: RemotePath and the time of its last upload.
#include <QDateTime>
#include <QString>

namespace vxa {

class Recordset;

// Finds the row of remotePath (exact, compared as a bound value, so any
// character of the path is safe) or adds it, and sets TimeChanged to when.
// The path is kept as storedServerPath keeps it: text, or its bytes when
// they are no text.
void stampFileHistory(Recordset& rsFileHistory, const QString& remotePath, const QDateTime& when);

}  // namespace vxa
