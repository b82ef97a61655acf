// The start's check of what the IDE writes in its program folder: each
// entry of the one list that is in the way, or cannot take a new file, is
// named with the reason, and the check leaves nothing behind.
#include "shell/ProgramFolderFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/stat.h>

using namespace vxa;

namespace {

// Includes hidden and system entries, so anything the check leaves behind shows up in the
// comparison.
QStringList entriesOf(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST(ProgramFolderFiles, EachEntryInTheWayIsNamedWithItsReason) {
  // The C library's own text for ENOTDIR, in the local encoding, so the expected message holds in
  // any locale.
  const QString notADirectory = QString::fromLocal8Bit(std::strerror(ENOTDIR));
  const struct {
    const char* what;
    std::function<void(const QDir&)> lay;
    const char* refused;  // "" when the check passes
  } cases[] = {
      {"an empty program folder", [](const QDir&) {}, ""},
      {"earlier results and folders there", [](const QDir& d) {
         // Existing results and folders are no obstacle: the check passes with them in place.
         QFile(d.filePath(kXMLConvCompileXml)).open(QIODevice::WriteOnly);
         d.mkdir(kViewingCopyFolderName);
         d.mkdir(kDefaultArchiveFolderName);
       },
       ""},
      {"a folder where a compile result goes", [](const QDir& d) { d.mkdir(kXMLConvCompileErr); },
       "the file \"%1/XMLConvCompile.Err\" cannot be written (it is not a regular file)"},
      {"a pipe where the spoken wave goes", [](const QDir& d) {
         ::mkfifo(QFile::encodeName(d.filePath(kVoiceletOutputName)).constData(), 0600);
       },
       "the file \"%1/tmpTTSWav.wav\" cannot be written (it is not a regular file)"},
      {"a file where the viewing copies go", [](const QDir& d) {
         QFile(d.filePath(kViewingCopyFolderName)).open(QIODevice::WriteOnly);
       },
       "the folder \"%1/TempFile\" cannot be written (%2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir program;
    // VXA_PROGRAM_FOLDER points the check at this case's temporary folder; the old value is put
    // back right after the check.
    const QByteArray saved = qgetenv("VXA_PROGRAM_FOLDER");
    qputenv("VXA_PROGRAM_FOLDER", QFile::encodeName(program.path()));
    c.lay(QDir(program.path()));
    // Taken after laying out and before the check, so the final comparison proves that the check
    // created and removed nothing.
    const QStringList before = entriesOf(program.path());
    const QString refused = programFolderWritesRefused();
    qputenv("VXA_PROGRAM_FOLDER", saved);
    QString expected = QString::fromLatin1(c.refused);
    // %1 gets the cleaned folder path; %2, present only in the message for a file where a folder
    // goes, gets the ENOTDIR text.
    if (!expected.isEmpty()) expected = expected.arg(QDir::cleanPath(program.path()));
    if (expected.contains("%2")) expected = expected.arg(notADirectory);
    EXPECT_EQ(refused, expected);
    EXPECT_EQ(entriesOf(program.path()), before);
  }
}

}  // namespace
