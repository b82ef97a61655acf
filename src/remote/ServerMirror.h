#pragma once
// The local mirror of server files: its root, the mapping between a server
// path and its mirror copy (the rule itself is LocalMirror's), and emptying
// it. The transfers fetch into it; the editors work on its copies.
#include "remote/MirrorStamps.h"

#include <QString>

namespace vxa {

class SftpService;

class ServerMirror {
public:
  explicit ServerMirror(SftpService& service) : service_(service) {}

  // The mirror root (program folder + "/LocalRoot"), set on first use.
  QString strLocalPathRoot;
  const QString& mirrorRoot();

  // Mirror path of a server path; "" for an empty path, one that would
  // leave the mirror root and one with a "." or ".." component.
  QString strGetLocalPathFromRemotePath(const QString& strRemotePath);
  // Server path of a mirror path; "" for a path outside the mirror root.
  QString strGetRemotePathFromLocalPath(const QString& strLocalPath);
  // Deletes the whole mirror and empties the log. The stamps stay: an
  // editor may still hold the text of a copy that is gone, and its save
  // compares with what that text was fetched from.
  void FlushLocalFiles();
  // The mirror path of a server path when local is that path's own mirror
  // copy; "" for any other local file.
  QString ownMirrorCopy(const QString& strRemotePath, const QString& localPath);

  // What each server file was when its mirror copy was fetched or last
  // uploaded.
  MirrorStamps stamps;

private:
  SftpService& service_;
};

}  // namespace vxa
