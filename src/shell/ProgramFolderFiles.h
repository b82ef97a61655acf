#pragma once
// Everything the IDE writes in its program folder, named once. The start
// checks each of them, so a session that could not keep its working
// copies, its compile results or its archive never starts as if it could.
#include <QList>
#include <QString>

namespace vxa {

// The compile runs' result files. One spelling each: the file system tells
// letter cases apart, so the file a check or a deletion looks for must be
// spelled as the compile writes it.
inline const QString kXMLConvCompileXml = QStringLiteral("XMLConvCompile.XML");
inline const QString kXMLConvCompileErr = QStringLiteral("XMLConvCompile.Err");
inline const QString kXMLPhraseCompileXml = QStringLiteral("XMLPhraseCompile.XML");
inline const QString kXMLCommonPhraseCompileXml = QStringLiteral("XMLCommonPhraseCompile.XML");
inline const QString kXMLCommonConvCompileErr = QStringLiteral("XMLCommonConvCompile.Err");
// The working copies of the server's files, and the copies opened only
// for viewing.
inline const QString kMirrorFolderName = QStringLiteral("LocalRoot");
inline const QString kViewingCopyFolderName = QStringLiteral("TempFile");
// The archive of saved revisions, unless the archive options name another.
inline const QString kDefaultArchiveFolderName = QStringLiteral("FileArchives");
inline const QString kPathToArchivesValue = QStringLiteral("PathToArchives");
// The phrase tester's spoken prompts, and the answers it keeps per phrase.
inline const QString kTTSFolderName = QStringLiteral("tmpTTSWAVs");
inline const QString kVoiceletOutputName = QStringLiteral("tmpTTSWav.wav");
inline const QString kResponseScriptsFolder = QStringLiteral("ResponseScripts");
// Where the file history's Fetch puts the files it fetches.
inline const QString kChangedFilesFolderName = QStringLiteral("ChangedFiles");
// A new prompt list is written here before it goes to the server.
inline const QString kPromptListWorkFileName = QStringLiteral("tempinifile.xyz");

// The archive root, always ending in "/": PathToArchives when it is set,
// otherwise the archive folder beside the executable.
QString strArchiveRoot();

struct ProgramFolderWrite {
  enum class Kind {
    Store,   // a database written in place; the store rule checks it at start
    Folder,  // a folder the IDE writes files into
    File,    // a file the IDE replaces through a new file beside it
  };
  QString name;  // below the program folder
  Kind kind;
};
// The list, in the order the start checks it.
QList<ProgramFolderWrite> programFolderWrites();

// "" when the IDE can write every entry of the list (the archive only when
// it lies in the program folder); otherwise the first it cannot, named, and
// the system's reason: "the file \"…\" cannot be written (Read-only file
// system)". Nothing is left behind by the check.
QString programFolderWritesRefused();

}  // namespace vxa
