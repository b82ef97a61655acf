/*
 * Keeps the installed Interaction seam and the default message-box title in function-local
 * statics. It creates a QtInteraction on first use when no seam was installed, and routes both
 * msgBox overloads through the seam's message call.
 */
#include "platform/interaction.h"

#include "platform/qtinteraction.h"

namespace vxa {
namespace {
std::shared_ptr<Interaction>& installed() {
  static std::shared_ptr<Interaction> seam;
  return seam;
}
QString& titleStore() {
  static QString title;
  return title;
}
}  // namespace

Interaction& interaction() {
  auto& seam = installed();
  if (!seam) seam = std::make_shared<QtInteraction>();
  return *seam;
}

void setInteraction(std::shared_ptr<Interaction> seam) { installed() = std::move(seam); }

// Calls interaction() first, so the Qt seam exists by then and the returned pointer is never
// empty.
std::shared_ptr<Interaction> installedInteraction() {
  (void)interaction();
  return installed();
}

void setApplicationTitle(const QString& title) { titleStore() = title; }
QString applicationTitle() { return titleStore(); }

void msgBox(const QString& text, const QString& title, Icon icon) {
  msgBox(text, Buttons::OK, title, icon);
}

Answer msgBox(const QString& text, Buttons buttons, const QString& title, Icon icon,
              Answer defaultAnswer) {
  // An empty title takes the application title as it is at the time of the call.
  MessageRequest request{text, title.isEmpty() ? applicationTitle() : title, buttons, icon,
                         defaultAnswer};
  return interaction().message(request);
}

}  // namespace vxa
