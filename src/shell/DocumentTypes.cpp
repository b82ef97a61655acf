/*
 * Decides whether a local file's line ends are converted by naming its type from its extension
 * alone and looking that name up in one fixed comma-separated list. fileTypeName gives the type
 * name, and both checks compare it against strGetDefaultDocTypes. The outer check also requires
 * the path to be an existing regular file.
 */
#include "shell/DocumentTypes.h"

#include <QFileInfo>
#include <QHash>

namespace vxa {

QString strGetDefaultDocTypes() {
  return QStringLiteral(
      "Text Document,Configuration Settings,ABNF File,GRXML File,VXA File,PS File,VXH File,JScript Script File,"
      "JS File,Microsoft Office Excel Comma Separated Values File,VXASTUDIO SCRIPT,VXASTUDIO HEADER,"
      "VXASTUDIO ARHCIVEDSCRIPT,VXASTUDIO PHRASE,VXASTUDIO ARCHIVEDPHRASE,VXASTUDIO GRAMMAR");
}

QString fileTypeName(const QString& localPath) {
  // The names a desktop registers for the common text types; any other
  // extension is named after itself.
  static const QHash<QString, QString> registered = {
      {QStringLiteral("txt"), QStringLiteral("Text Document")},
      {QStringLiteral("ini"), QStringLiteral("Configuration Settings")},
      {QStringLiteral("js"), QStringLiteral("JScript Script File")},
      {QStringLiteral("csv"), QStringLiteral("Microsoft Office Excel Comma Separated Values File")},
  };
  // suffix() takes only what follows the last dot, so "notes.backup.TXT" gives "txt" and "Text
  // Document". A name with no dot, such as "Makefile", gives "File", which the list does not hold.
  const QString extension = QFileInfo(localPath).suffix().toLower();
  if (extension.isEmpty()) return QStringLiteral("File");
  return registered.value(extension, extension.toUpper() + QStringLiteral(" File"));
}

bool typeRequiresLineEndConversion(const QString& localPath) {
  return QFileInfo(localPath).isFile() && typeOfFileRequiresLineEndConversion(localPath);
}

bool typeOfFileRequiresLineEndConversion(const QString& localPath) {
  // Commas around both the list and the name make the match whole-entry: ",VXA File," contains "A
  // File," but never ",A File,", so an "A File" type is not taken for "VXA File".
  const QString list = u',' + strGetDefaultDocTypes() + u',';
  return list.contains(u',' + fileTypeName(localPath) + u',', Qt::CaseInsensitive);
}

}  // namespace vxa
