#pragma once
// Line-end conversion between the server's Unix files (LF) and the DOS form
// (CR LF) of the local working copies. Done in-process; files are streamed
// through a bounded buffer, never held whole.
#include <QByteArray>
#include <QString>

namespace vxa {

// Every LF not already preceded by CR becomes CR LF; existing CR LF pairs
// and lone CRs are kept, so converting twice changes nothing more.
QByteArray unixToDos(const QByteArray& text);
// Every CR LF pair becomes LF; lone CRs and LFs are kept.
QByteArray dosToUnix(const QByteArray& text);

// The most of a file read at once when it is converted in place; what the
// conversion holds stays within a small multiple of it, whatever the
// file's size.
inline constexpr qsizetype kLineEndPieceBytes = qsizetype(1) << 20;

// Convert a local file in place. The file is rewritten only when its bytes
// change, through a temporary file renamed over it, so a failure leaves the
// old content whole. Throw RuntimeError when the file cannot be read or
// written, or is not a regular file (a FIFO or a device is neither read
// nor replaced). Only the DOS-to-Unix rewrite, of the working copy the user
// edited, is synced to disk before its rename; the other direction only
// ever meets fresh copies (see LineEnds.cpp).
void convertFileUnixToDos(const QString& localPath);
void convertFileDosToUnix(const QString& localPath);

}  // namespace vxa
