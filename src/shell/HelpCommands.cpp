#include "shell/HelpCommands.h"

#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "platform/menuitems.h"
#include "platform/process.h"
#include "shell/ProcedureNames.h"
#include "shell/ProgramVariables.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QFileInfo>

namespace vxa {

void openGuidePage(const GuidePage& guide) {
  const ProcedureName where = mainWindowProcedure(guide.procedure, guide.prefix);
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

QAction* addConversationEntryPoints(QMenu& file, const std::function<int()>& openTabCount) {
  auto disabledItem = [&file](const char* name, const QString& caption) {
    QAction* item = addNamedItem(&file, name, caption);
    item->setEnabled(false);
    return item;
  };
  QAction* createNew = disabledItem("mnuCreateNewConversation", QStringLiteral("Create New Conversation"));
  QObject::connect(createNew, &QAction::triggered, createNew, [] { createNewConversationDialog()(); });
  QAction* addLanguage = disabledItem("mnuAddNewLanguage", QStringLiteral("Add Language To Conversation"));
  QObject::connect(addLanguage, &QAction::triggered, addLanguage, [openTabCount] {
    addLanguageToConversation(openTabCount(), programVariables().strCurrentScriptPath, addLanguageDialog());
  });
  return createNew;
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
