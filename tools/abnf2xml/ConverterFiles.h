#pragma once
// The converter's files on disk. The grammar is read without ever blocking
// on a FIFO or a device; the output and the error report are written
// through a temporary file that nobody can predict or plant a link at; and
// only a regular file is ever replaced or removed, so a run touches nothing
// that is not its own, whoever runs it and whatever stands at its paths.
#include <cstddef>
#include <string>

namespace abnf2xml {

// What stands at a path when it is neither nothing nor a regular file,
// with its article ("a folder", "a symbolic link", "a FIFO", "a character
// device", "a block device", "a socket"); "" for nothing or a regular file.
// A symbolic link at the path is itself what stands there.
std::string foreignKind(const std::string& path);

// Why a folder cannot hold the files written into it, "" when it is a
// folder (or a link to one): "does not exist", "is a regular file, not a
// folder" (or whatever else stands there), "cannot be reached: P is a
// regular file, not a folder" when a path on the way is no folder, or
// "cannot be reached: " and the system's reason (a path too long, a folder
// not to be entered). Completes "the output folder F ...".
std::string folderFault(const std::string& folder);

// Reads a regular file, following links to it, at most maxBytes + 1 bytes:
// enough to tell a larger file without holding all of it. Anything else (a
// folder, a FIFO, a device) is refused before it is read. Returns "" or
// why it was not read.
std::string readRegularFile(const std::string& path, size_t maxBytes, std::string& bytes);

// Writes the bytes whole: into a new temporary file beside the path,
// created exclusively under a random name (never through a link), then
// renamed over a regular file or into an empty place, so a reader never
// sees half a file. The temporary's name holds the path's own name while
// the folder takes a name that long, else it is a short random one, so any
// name the folder takes can be written. Returns "" or why nothing was
// written.
std::string writeFileWhole(const std::string& path, const std::string& bytes);

// From now on every signal that would end the program (unless ignored)
// removes the temporary file being written before it ends the program as
// it would have: stopping a run leaves nothing half-written behind. A
// write past the file-size limit fails as any failed write does, with the
// reason "File too large", instead of ending the program.
void removeTemporaryOnSignals();

// Removes the path when it is a regular file; anything else stays.
// Returns "" when no regular file is left there, else why the one there
// could not be removed (a sticky folder and a file of another user, a
// folder that may not be written).
std::string removeRegularFile(const std::string& path);

}  // namespace abnf2xml
