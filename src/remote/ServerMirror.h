#pragma once
// The local mirror of server files: its root, the mapping between a server
// path and its mirror copy (the rule itself is LocalMirror's), and emptying
// it. The transfers fetch into it; the editors work on its copies.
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
  // Deletes the whole mirror and empties the log.
  void FlushLocalFiles();

private:
  SftpService& service_;
};

}  // namespace vxa
