/*
 * Picks a viewer from the path alone, then opens the copy, falling back to the text view whenever
 * the desktop open is not tried or fails.
 */
#include "remote/ViewingCopy.h"

#include "platform/process.h"
#include "shell/frmTextView.h"

#include <QFileInfo>

namespace vxa {

Viewer viewerFor(const QString& localPath, bool forceTextView) {
  if (forceTextView) return Viewer::TextView;
  // A case-blind suffix test, so "Take.WAV" counts as a wave.
  const bool wave = localPath.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive);
  return wave ? Viewer::DesktopDefault : Viewer::TextView;
}

void openViewingCopy(const QString& localPath, bool forceTextView) {
  if (viewerFor(localPath, forceTextView) == Viewer::DesktopDefault && openDocument(localPath)) return;
  showFileInTextView(localPath, QFileInfo(localPath).fileName());
}

}  // namespace vxa
