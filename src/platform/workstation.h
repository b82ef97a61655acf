#pragma once
// Facts about this computer and its user, from uname and the user database.
#include <QString>
#include <optional>

namespace vxa::workstation {

struct KernelVersion {
  int major = 0;
  int minor = 0;
};

// Each fact is absent when it could not be read.
struct Facts {
  std::optional<KernelVersion> version;  // from the kernel release
  std::optional<QString> hostName;
  std::optional<QString> userName;
};

Facts query();
// "6.1.0-18-amd64" -> 6.1; nullopt when the text does not start with "major.minor".
std::optional<KernelVersion> parseKernelRelease(const QString& release);

}  // namespace vxa::workstation
