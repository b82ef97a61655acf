#include "shell/ApplicationOptions.h"

namespace vxa {

QString strJoinTypedLines(const QString& typed) {
  QString joined = typed;
  joined.remove(QStringLiteral("\r\n"));
  // The text box itself breaks its lines with a bare line feed.
  joined.remove(QLatin1Char('\n'));
  return joined;
}

}  // namespace vxa
