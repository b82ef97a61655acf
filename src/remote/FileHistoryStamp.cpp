#include "remote/FileHistoryStamp.h"

#include "platform/recordset.h"

namespace vxa {

void stampFileHistory(Recordset& rsFileHistory, const QString& remotePath, const QDateTime& when) {
  const QString kRemotePath = QStringLiteral("RemotePath");
  if (rsFileHistory.recordCount() > 0) rsFileHistory.moveFirst();
  if (!rsFileHistory.find(kRemotePath, remotePath)) {
    rsFileHistory.addNew();
    rsFileHistory.setField(kRemotePath, remotePath);
  }
  rsFileHistory.setField(QStringLiteral("TimeChanged"), when);
  rsFileHistory.update();
}

}  // namespace vxa
