#pragma once
// Rules of opening and saving documents that depend on nothing but text:
// what kind of document a file is by its extension, the main window's
// title, and which paths a new script may be saved to.
#include <QString>

namespace vxa {

// What a file holds, by its upper-cased extension. Every rule that treats
// files by extension (the editor language, tab images, what opening does)
// starts from this one table.
enum class FileKind {
  Conversation,  // VXA, VXX: compiled, with the navigation tree
  Xml,           // GRXML
  Grammar,       // GSL, GRAMMAR, ABNF, TXT
  PhraseServer,  // PS, PSX
  Other,         // anything else, also no extension
};
FileKind fileKindOfExtension(const QString& upperExt);

// The program's name, the title of the window with nothing open.
inline const QString kProgramTitle = QStringLiteral("VXA Studio Quindle");

// A server file's name as its tab, its title and the window list show it:
// what cannot be shown as it is, escaped (shownRemoteName). Never a name to
// find the file by: that is its server path.
QString shownFileName(const QString& serverPath);

// The title after a file was opened: with the full path shown, the path as
// the caller passed it in brackets (no blank before the dash); otherwise the
// file name given (shownFileName). A path is shown as shownRemoteName shows it.
QString openedFileTitle(bool showFullPath, const QString& serverPathAsPassed, const QString& shownName);
// The title the "Show full path" option writes when it is switched: the
// bracketed form keeps a blank before the dash here, and the short form
// takes the file name of the server path.
QString switchedFileTitle(bool showFullPath, const QString& scriptPath);

// A server path a script may be saved to: absolute, naming a file (not
// ending in "/"), with no control characters.
bool isServerFilePath(const QString& path);

}  // namespace vxa
