#include "shell/HelpCommands.h"

#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "platform/process.h"

#include <QDir>
#include <QFileInfo>

namespace vxa {

void openGuidePage(const GuidePage& guide) {
  const ProcedureName where{guide.procedure, QStringLiteral("Form"), QStringLiteral("Form1"), guide.prefix};
  QString path;
  runStep(where, [&] { path = QDir(programFolder()).filePath(guide.page); });
  bool opened = false;
  runStep(where, [&] { opened = openDocument(path); });
  if (opened) return;
  runStep(where, [&] { startDetachedProgram(kGuideFallbackOpener, {path}); });
}

void showStateReference() { msgBox(QStringLiteral("coming soon...")); }

void addLanguageToConversation(int tabCount, const QString& scriptPath,
                               const std::function<void(const QString&)>& showDialog) {
  if (tabCount > 1) {
    showDialog(QFileInfo(scriptPath).completeBaseName());
    return;
  }
  msgBox(QStringLiteral("You need to have a compiling conversation to add a new language phrase file"));
}

std::function<void()>& createNewConversationDialog() {
  static std::function<void()> show = [] {};
  return show;
}

std::function<void(const QString&)>& addLanguageDialog() {
  static std::function<void(const QString&)> show = [](const QString&) {};
  return show;
}

}  // namespace vxa
