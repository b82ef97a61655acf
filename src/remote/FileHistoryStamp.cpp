#include "remote/FileHistoryStamp.h"

#include "platform/errorstep.h"
#include "platform/interaction.h"
#include "platform/recordset.h"
#include "platform/storefile.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"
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

bool recordUploadInFileHistory(const QString& remotePath, const QDateTime& when) {
  // The cause told last, so that a history that keeps refusing is said once.
  static QString told;
  const ProgramVariables& g = programVariables();
  if (!g.bFileHistoryEnabled || !localStoreWriteRefusal(LocalStoreId::FileHistory).isEmpty()) return false;
  try {
    const bool recorded = onFileHistory([&] {
      if (const auto history = programVariables().rsFileHistory) stampFileHistory(*history, remotePath, when);
    });
    if (recorded) told.clear();
    return recorded;
  } catch (const RuntimeError& error) {
    const QString cause = storeFailureCause(error, QStringLiteral("file history"));
    if (cause == told) return false;
    told = cause;
    msgBox(QStringLiteral("The upload of %1 was not recorded in the file history: %2. The file itself was saved; "
                          "later uploads are not recorded either while this lasts, and this is not said again.")
               .arg(remotePath, cause));
    return false;
  }
}

}  // namespace vxa
