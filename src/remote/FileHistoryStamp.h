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

// Records an upload of remotePath in the file history, when the history is
// on and may be written (one that can only be read was told at start). A
// history found damaged is made afresh and the upload recorded there. Any
// other refusal (another program holds the file) is said once, naming the
// file and why, until a later upload is recorded again; the upload itself
// stands. False when nothing was recorded.
bool recordUploadInFileHistory(const QString& remotePath, const QDateTime& when);

}  // namespace vxa
