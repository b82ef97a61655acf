#pragma once
// Where the SFTP service, its mirror and its transfers write what they do:
// the debug log window in the program, which keeps lines in debug mode only.
#include <QString>

namespace vxa {

class SftpLog {
public:
  virtual ~SftpLog() = default;
  virtual void myLog(const QString& strString) = 0;
  virtual void clearLog() = 0;
};

}  // namespace vxa
