#pragma once
// The notice of a Tailwick command that finds no session with the server;
// `handler` names the procedure the command ran in.
#include <QString>

namespace vxa::test {

inline QString noSessionNotice(const QString& handler) {
  return "Error 5 (The SSH session to the server is not active) in procedure " + handler + " of Form frmSSHDebug";
}

}  // namespace vxa::test
