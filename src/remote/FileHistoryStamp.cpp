#include "remote/FileHistoryStamp.h"

#include "platform/recordset.h"
#include "shell/StoredServerPath.h"

namespace vxa {

void stampFileHistory(Recordset& rsFileHistory, const QString& remotePath, const QDateTime& when) {
  const QString kRemotePath = QStringLiteral("RemotePath");
  // A path whose bytes are no text is kept as its bytes: its row is its own,
  // never its twin's spelled with U+FFFD.
  const QVariant stored = storedServerPath(remotePath).data;
  if (rsFileHistory.recordCount() > 0) rsFileHistory.moveFirst();
  if (!rsFileHistory.find(kRemotePath, stored)) {
    rsFileHistory.addNew();
    rsFileHistory.setField(kRemotePath, stored);
  }
  rsFileHistory.setField(QStringLiteral("TimeChanged"), when);
  rsFileHistory.update();
}

}  // namespace vxa
