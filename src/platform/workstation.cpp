#include "platform/workstation.h"

#include <QRegularExpression>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace vxa::workstation {

std::optional<KernelVersion> parseKernelRelease(const QString& release) {
  static const QRegularExpression numbers(QStringLiteral("^(\\d+)\\.(\\d+)"));
  auto match = numbers.match(release);
  if (!match.hasMatch()) return std::nullopt;
  bool majorOk = false, minorOk = false;
  KernelVersion version{match.captured(1).toInt(&majorOk), match.captured(2).toInt(&minorOk)};
  if (!majorOk || !minorOk) return std::nullopt;
  return version;
}

Facts query() {
  Facts facts;
  struct utsname names {};
  if (::uname(&names) == 0) {
    facts.version = parseKernelRelease(QString::fromLocal8Bit(names.release));
    facts.hostName = QString::fromLocal8Bit(names.nodename);
  }
  struct passwd entry {};
  struct passwd* found = nullptr;
  char buffer[4096];
  if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found)
    facts.userName = QString::fromLocal8Bit(found->pw_name);
  else if (!qEnvironmentVariableIsEmpty("USER"))
    facts.userName = qEnvironmentVariable("USER");
  return facts;
}

}  // namespace vxa::workstation
