#include "editor/ToolbarImages.h"

#include "platform/labeltile.h"

namespace vxa {

QIcon toolbarImage(const QString& key) {
  const QColor ink(0x30, 0x50, 0x80);
  if (key == "Back") return labelTile(QStringLiteral("\u2190"), ink, true);
  if (key == "OpenFile") return labelTile(QStringLiteral("O"), ink);
  if (key == "NewFile") return labelTile(QStringLiteral("N"), ink, true);
  if (key == "QuickOpen") return labelTile(QStringLiteral("Q"), ink, true);
  if (key == "Save") return labelTile(QStringLiteral("S"), ink);
  if (key == "SaveAll") return labelTile(QStringLiteral("SA"), ink);
  if (key == "Undo") return labelTile(QStringLiteral("\u21B6"), ink, true);
  if (key == "Redo") return labelTile(QStringLiteral("\u21B7"), ink, true);
  if (key == "ToggleLineNumbers") return labelTile(QStringLiteral("#"), ink, true);
  if (key == "SetBookmark") return labelTile(QStringLiteral("B"), QColor(0x1F, 0x7F, 0xBF));
  if (key == "ClearBookmarks") return labelTile(QStringLiteral("B\u00D7"), QColor(0x1F, 0x7F, 0xBF), true);
  if (key == "NextBookmark") return labelTile(QStringLiteral("B\u2193"), QColor(0x1F, 0x7F, 0xBF), true);
  if (key == "PreviousBookmark") return labelTile(QStringLiteral("B\u2191"), QColor(0x1F, 0x7F, 0xBF), true);
  if (key == "StayOnTop") return labelTile(QStringLiteral("\u21A5"), ink, true);
  if (key == "ViewArchives") return labelTile(QStringLiteral("A"), ink, true);
  if (key == "Cut") return labelTile(QStringLiteral("\u2702"), ink, true);
  if (key == "Copy") return labelTile(QStringLiteral("C"), ink, true);
  if (key == "Paste") return labelTile(QStringLiteral("P"), ink, true);
  if (key == "Search") return labelTile(QStringLiteral("F"), ink, true);
  if (key == "Replace") return labelTile(QStringLiteral("R"), ink, true);
  if (key == "FileSearch") return labelTile(QStringLiteral("FF"), ink, true);
  if (key == "Indent") return labelTile(QStringLiteral("\u21E5"), ink, true);
  if (key == "UnIndent") return labelTile(QStringLiteral("\u21E4"), ink, true);
  if (key == "CommentBlock") return labelTile(QStringLiteral("//"), ink, true);
  if (key == "UnCommentBlock") return labelTile(QStringLiteral("/\u00D7"), ink, true);
  if (key == "SyntaxCheck") return labelTile(QStringLiteral("\u2713"), ink, true);
  if (key == "CompileABNF") return labelTile(QStringLiteral("BNF"), ink, true);
  if (key == "JavaScript") return labelTile(QStringLiteral("JS"), ink, true);
  if (key == "ShowXML") return labelTile(QStringLiteral("XML"), ink, true);
  if (key == "FileHistory") return labelTile(QStringLiteral("H"), ink, true);
  if (key == "Tailwick") return labelTile(QStringLiteral("T"), ink, true);
  if (key == "PhraseServerUtility") return labelTile(QStringLiteral("PSU"), ink, true);
  if (key == "RunFunction") return labelTile(QStringLiteral("\u25B6"), ink, true);
  if (key == "Reload") return labelTile(QStringLiteral("\u27F3"), ink, true);
  return labelTile(key.left(1), ink, true);
}

}  // namespace vxa
