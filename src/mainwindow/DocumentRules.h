#pragma once
// Rules of opening and saving documents that depend on nothing but text:
// what kind of document a file is by its extension, the main window's title
// for an opened file, and which paths a new script may be saved to.
#include <QString>

namespace vxa {

// How tab 1 treats a file it opens, by the upper-cased extension.
enum class OpenedKind {
  Conversation,  // VXA, VXX: compiled, with the navigation tree
  Xml,           // GRXML
  Grammar,       // GSL, GRAMMAR, ABNF, TXT
  Other,         // anything else, also no extension
};
OpenedKind openedKindForExtension(const QString& upperExt);

// The title after a file was opened: with the full path shown, the path as
// the caller passed it in brackets (no blank before the dash); otherwise the
// local copy's file name.
QString openedFileTitle(bool showFullPath, const QString& serverPathAsPassed, const QString& localFileName);

// A server path a script may be saved to: absolute, naming a file (not
// ending in "/"), with no control characters.
bool isServerFilePath(const QString& path);

}  // namespace vxa
