#pragma once
// The shared file-system helper: file and folder tests, copies, deletes and
// whole-file reads and writes. Failures throw vxa::RuntimeError with the
// classic numbers: 53 "File not found", 58 "File already exists",
// 70 "Permission denied", 75 "Path/File access error", 76 "Path not found".
#include <QByteArray>
#include <QString>

namespace vxa::fso {

bool fileExists(const QString& path);
bool folderExists(const QString& path);

// Copies one file through the one checked writer (see writeAllBytes). An
// existing target is replaced when overwrite is true; otherwise it raises 58.
void copyFile(const QString& source, const QString& target, bool overwrite = true);
void deleteFile(const QString& path);
// Deletes the folder with everything in it.
void deleteFolder(const QString& path);
// Creates one folder; its parent must exist (76), the folder must not (58).
void createFolder(const QString& path);

qint64 fileSize(const QString& path);

QByteArray readAllBytes(const QString& path);
// Replaces the file as a whole through the one checked writer: a failed
// write leaves the old content, and its message names the file and why.
void writeAllBytes(const QString& path, const QByteArray& bytes);

// The path as the file system gives it: absolute, with "." and ".." resolved
// and no trailing "/" (symbolic links are kept as named).
QString fileSystemPath(const QString& path);
// The last piece of a path ("a.txt" of "/x/a.txt") and the folder before it ("/x").
QString fileName(const QString& path);
QString parentFolderName(const QString& path);

}  // namespace vxa::fso
