#include "mainwindow/Form1OptionDialogs.h"

#include "compile/frmCompilerOptions.h"
#include "mainwindow/Form1.h"
#include "platform/interaction.h"
#include "platform/menuitems.h"
#include "shell/frmApplicationOptions.h"

#include <QAction>
#include <QMenu>

namespace vxa {
namespace {

template <typename Dialog>
void addDialogItem(Form1& form, const char* name, const QString& caption) {
  QAction* item = addNamedItem(form.mnuOptions(), name, caption);
  QObject::connect(item, &QAction::triggered, &form, [&form] {
    Dialog dialog(&form);
    interaction().showModal(&dialog);
  });
}

}  // namespace

void wireOptionDialogs(Form1& form) {
  addDialogItem<frmApplicationOptions>(form, "mnuApplicationOptions", QStringLiteral("Application options"));
  addDialogItem<frmCompilerOptions>(form, "mnuCompilerOptions", QStringLiteral("Compiler options"));
}

}  // namespace vxa
