#include "shell/StartupPorts.h"

namespace vxa {
namespace {
StartupServices& store() {
  static StartupServices services;
  return services;
}
}  // namespace

void setStartupServices(StartupServices services) { store() = std::move(services); }
const StartupServices& startupServices() { return store(); }

}  // namespace vxa
