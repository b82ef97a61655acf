#pragma once
// "Export tree view to file": the state tree, as far as the author has
// unfolded it, written as indented text.
#include "platform/requiredcallback.h"

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace vxa {

inline const QString kExportNeedsCompileText =
    QStringLiteral("This funtion only works with a compiled conversation script.");
inline const QString kExportTitle = QStringLiteral("Select Export Tree File Name");
inline const QString kExportBadNameText =
    QStringLiteral("Invalid text file name.  Please choose a valid file name.");
inline const QString kExportOverwriteTitle = QStringLiteral("Overwrite File?");
inline const QString kExportDoneText = QStringLiteral("Output complete.  Open file?");

// The lines of a node and, when it is expanded, of its children, each line
// 4 blanks per level (from 4 for depth 0), a marker ("-" expanded, "+"
// collapsed with children, " " without children), the node's text and
// CR LF. Without a node: every root node in turn; "" for an empty tree.
// The depth is a parameter, so every export starts at the roots' level
// whatever an earlier one did.
QString strTreeToText(const QTreeWidget& tree, const QTreeWidgetItem* node = nullptr, int depth = 0);

// The whole file: heading, tree lines, the script's file name on the last line.
QString treeExportText(const QTreeWidget& tree, const QString& strScriptFileName);

struct TreeExportRequest {
  const QTreeWidget& tree;
  int iTabCount = 0;  // editor tabs: fewer than 2 means nothing was compiled
  QString strCurrentScriptPath;
  // Shows a written file to the user.
  RequiredCallback<void(const QString& path)> showFile;
};

// The command: asks for the file (offering <script name>_TreeOutput_.TXT),
// asks before replacing one, writes the text and offers to show it.
void ExportTreeViewToFile(const TreeExportRequest& request);

}  // namespace vxa
