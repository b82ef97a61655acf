#pragma once
// Code templates: named snippets of script text kept as string values of the
// settings key's "Templates" subkey, listed in the order they were written,
// and inserted from the editors' "Insert Code Template" submenu at the
// place of the last mouse press, every further line indented to its column.
// A name is any text ("/" and "\" included) and compares without regard to
// case; a text has no length limit.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QMenu;

namespace vxa {

class CodeEditor;
struct EditorPosition;

QString templatesKeyPath();
// The template names in the store's order; empty when the key is missing.
QStringList templateNames();
// bTemplateExists: the text of the template of that name (any case).
std::optional<QString> templateText(const QString& name);

// The text with c spaces put in front of every line after the first, lines
// split at CR LF only.
QString indentTemplate(const QString& text, int column);

// The submenu: "Manage Templates" (Tag "0"), then, when there are templates,
// a separator and one item per template (Tag "1"). onClick receives the
// clicked item's Tag and caption.
void ConstructMenuOfCodeTemplates(QMenu& popupTemplateList,
                                  const std::function<void(int tag, const QString& caption)>& onClick);

// Inserts the named template at a position of the editor; an empty or
// missing text is told and nothing is inserted.
void insertCodeTemplate(CodeEditor& editor, const EditorPosition& at, const QString& name);

}  // namespace vxa
