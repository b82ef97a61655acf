#pragma once
// Opening a viewing copy of a server file in a desktop program. Server files
// go to the desktop's default application only when they are waves (a
// player) or text (an editor); anything else opens in a plain text editor.
#include <QString>

namespace vxa {

enum class Viewer { DesktopDefault, TextEditor };

Viewer viewerFor(const QString& localPath, bool forceTextEditor);

// The plain text editor found on this desktop, "" when there is none.
QString textEditorProgram();

// Opens the copy; when the desktop cannot open it, the text editor does.
// Throws RuntimeError when no program could be started.
void openViewingCopy(const QString& localPath, bool forceTextEditor);

}  // namespace vxa
