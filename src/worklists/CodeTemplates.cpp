/*
 * Keeps templates as string values of one registry key, builds the editor submenu from their names
 * and inserts a template into an editor. templateNames and templateText walk the same key.
 * insertCodeTemplate instead reads the value by name through GetRegValue and indents it with
 * indentTemplate before inserting it. Menu items carry a numeric Tag property and call back with
 * tag and caption, so the caller decides what a click does.
 */
#include "worklists/CodeTemplates.h"

#include "shell/Command.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/interaction.h"
#include "platform/menuitems.h"
#include "shell/DefaultTemplates.h"
#include "shell/ProcedureNames.h"
#include "shell/Module1.h"
#include "shell/RegistryAPI.h"

#include <QAction>
#include <QMenu>

namespace vxa {

namespace {

const ProcedureName kInsert =
    mainWindowProcedure(QStringLiteral("popupTemplateList_Click"), QStringLiteral("(error):"));
const QString kNoCode = QStringLiteral(
    "There's node code defined for that template.  Use the 'Manage Templates' option to go edit your code templates");

}  // namespace

QString templatesKeyPath() { return kProductSettingsKey + QLatin1Char('\\') + kTemplatesSubkey; }

QStringList templateNames() {
  QStringList names;
  // A value without a name is skipped.
  for (const auto& [name, data] : EnumRegValues(HKEY_LOCAL_MACHINE, templatesKeyPath()))
    if (!name.isEmpty()) names << name;
  return names;
}

std::optional<QString> templateText(const QString& name) {
  for (const auto& [stored, data] : EnumRegValues(HKEY_LOCAL_MACHINE, templatesKeyPath()))
    if (!stored.isEmpty() && stored.compare(name, Qt::CaseInsensitive) == 0) return data.toString();
  return std::nullopt;
}

QString indentTemplate(const QString& text, int column) {
  const QString crlf = QStringLiteral("\r\n");
  QStringList lines = text.split(crlf);
  // A negative column gives no padding.
  const QString pad(std::max(column, 0), QLatin1Char(' '));
  // The first line starts at the column itself, so only later lines get padding: "a\r\nb" at
  // column 4 becomes "a\r\n    b". A bare "\n" is not split on.
  for (qsizetype i = 1; i < lines.size(); ++i) lines[i].prepend(pad);
  return lines.join(crlf);
}

void ConstructMenuOfCodeTemplates(QMenu& menu, const std::function<void(int, const QString&)>& onClick) {
  menu.clear();
  auto add = [&](const QString& caption, int tag) {
    // A name shows as typed: "Save & Load" has no mnemonic, a tab cuts nothing.
    QAction* item = menu.addAction(literalMenuCaption(caption));
    item->setProperty("Tag", QString::number(tag));
    // The lambda keeps copies of caption and tag, since it outlives this call to `add`.
    connectCommand(*item, mainWindowClick(QStringLiteral("popupTemplateList")), [onClick, caption, tag] { onClick(tag, caption); });
  };
  add(QStringLiteral("Manage Templates"), 0);
  // Because clear ran just before, the manage item is the first action.
  menu.actions().first()->setObjectName(QStringLiteral("popupTemplateListManage"));
  QStringList names;
  // A failed read leaves `names` empty, so the menu still offers the manage item.
  runSilently([&] { names = templateNames(); });
  if (names.isEmpty()) return;
  menu.addSeparator();
  for (const QString& name : names) add(name, 1);
}

void insertCodeTemplate(CodeEditor& editor, const EditorPosition& at, const QString& name) {
  runStep(kInsert, [&] {
    const QString text = GetRegValue(HKEY_LOCAL_MACHINE, templatesKeyPath(), name, 1, QString()).toString();
    if (text.isEmpty()) {
      msgBox(kNoCode);
      return;
    }
    editor.insertAt(indentTemplate(text, at.column), at.line, at.column);
  });
}

}  // namespace vxa
