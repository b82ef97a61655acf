#include "scriptmodel/TreeExport.h"

#include "platform/errorstep.h"
#include "platform/fso.h"
#include "platform/interaction.h"
#include "remote/ServerPaths.h"
#include "shell/ProcedureNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>

namespace vxa {
namespace {

const QString kLineEnd = QStringLiteral("\r\n");
const QString kIndent = QStringLiteral("    ");
const QString kDefaultNameTail = QStringLiteral("_TreeOutput_.TXT");
const QString kFilter = QStringLiteral("Text File (*.txt)");
// Shorter paths are refused: no real file name is that short.
constexpr int kShortestPath = 5;

const ProcedureName kWhere = mainWindowProcedure(QStringLiteral("ExportTreeViewToFile"), QStringLiteral("(error):"));

QString nodeLine(const QTreeWidgetItem& node, int depth) {
  QChar marker = u' ';
  if (node.isExpanded())
    marker = u'-';
  else if (node.childCount() > 0)
    marker = u'+';
  return kIndent.repeated(depth + 1) + marker + node.text(0) + kLineEnd;
}

}  // namespace

QString strTreeToText(const QTreeWidget& tree, const QTreeWidgetItem* node, int depth) {
  if (tree.topLevelItemCount() == 0) return {};
  if (!node) {
    QString text;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) text += strTreeToText(tree, tree.topLevelItem(i), depth);
    return text;
  }
  QString text = nodeLine(*node, depth);
  if (node->childCount() > 0 && node->isExpanded())
    for (int i = 0; i < node->childCount(); ++i) text += strTreeToText(tree, node->child(i), depth + 1);
  return text;
}

QString treeExportText(const QTreeWidget& tree, const QString& strScriptFileName) {
  return QStringLiteral("Export of VXA Studio tree view for: ") + strScriptFileName + kLineEnd +
         strTreeToText(tree) + strScriptFileName;
}

void ExportTreeViewToFile(const TreeExportRequest& request) {
  if (request.iTabCount < 2) {
    msgBox(kExportNeedsCompileText);
    return;
  }
  const QString scriptName = remoteFileName(request.strCurrentScriptPath);
  const QString offered = QDir(QDir::homePath()).filePath(scriptName + kDefaultNameTail);
  const QString path = interaction().saveFileName(kExportTitle, offered, kFilter);
  if (path.isEmpty()) return;
  if (path.size() < kShortestPath) {
    msgBox(kExportBadNameText);
    return;
  }
  if (QFileInfo::exists(path)) {
    if (msgBox(QStringLiteral("Overwrite ") + path + u'?', Buttons::OKCancel, kExportOverwriteTitle) != Answer::OK)
      return;
  }
  const QString text = treeExportText(request.tree, scriptName);
  // Written whole or not at all: a failed write leaves the old file as it
  // was and is said, naming the file and why, and the export is not done.
  const bool written = runStep(kWhere, [&] { fso::writeAllBytes(path, text.toLocal8Bit()); });
  if (!written) return;
  if (msgBox(kExportDoneText, Buttons::YesNo) == Answer::Yes) request.showFile(path);
}

}  // namespace vxa
