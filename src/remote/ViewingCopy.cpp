#include "remote/ViewingCopy.h"

#include "platform/errorstep.h"
#include "platform/process.h"

#include <QMimeDatabase>
#include <QStandardPaths>
#include <QStringList>

namespace vxa {

Viewer viewerFor(const QString& localPath, bool forceTextEditor) {
  if (forceTextEditor) return Viewer::TextEditor;
  const QMimeType type = QMimeDatabase().mimeTypeForFile(localPath);
  const bool wave = type.inherits(QStringLiteral("audio/x-wav")) ||
                    type.inherits(QStringLiteral("audio/vnd.wave")) ||
                    localPath.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive);
  const bool text = type.inherits(QStringLiteral("text/plain"));
  return wave || text ? Viewer::DesktopDefault : Viewer::TextEditor;
}

QString textEditorProgram() {
  // The plain editors of the common Linux desktops, in order of preference.
  for (const char* name : {"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "xed", "pluma"}) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!path.isEmpty()) return path;
  }
  return {};
}

void openViewingCopy(const QString& localPath, bool forceTextEditor) {
  if (viewerFor(localPath, forceTextEditor) == Viewer::DesktopDefault && openDocument(localPath)) return;
  const QString editor = textEditorProgram();
  if (editor.isEmpty()) throw RuntimeError(53, QStringLiteral("No text editor found"));
  startDetachedProgram(editor, {localPath});
}

}  // namespace vxa
