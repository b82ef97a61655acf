#include "editor/EditorHover.h"

#include "editor/MainWindowSteps.h"
#include "editor/EditorPaneHost.h"
#include "platform/codeeditor.h"
#include "platform/codeeditorcommands.h"
#include "platform/errorstep.h"
#include "shell/frmTextView.h"

#include <QFileInfo>

namespace vxa {
namespace {

ProcedureName procedure(const char* name, const char* prefix = "(error):") {
  return mainWindowProcedure(QString::fromLatin1(name), QString::fromLatin1(prefix));
}

QString withoutTabs(QString text) { return text.remove(QLatin1Char('\t')); }

// The word under a point of the active editor; "" when there is none.
QString wordAtPoint(CodeEditor& editor, int x, int y) {
  return editor.wordAt(editor.positionFromPoint(QPoint(x, y)));
}

// Replaces a macro pane's content; the pane is read-only for the user only.
void replaceContent(CodeEditor& pane, const QString& text) {
  pane.execute(EditorCommand::SelectAll);
  pane.removeSelectedText();
  pane.insertAt(text, 0, 0);
}

}  // namespace

bool bHasExcludedCharacter(const QString& word) {
  for (QChar c : word)
    if (QStringLiteral("\\/'\"<>").contains(c)) return true;
  return false;
}

void EditorHover::CodeViewMouseMove(int, int, int x, int y) {
  const ProcedureName where = procedure("CodeViewMouseMove");
  if (!host_.showMacroToolTips()) return;
  CodeEditor* editor = host_.selectedTab() == -1 ? nullptr : host_.activeEditor();
  if (!editor) return;
  QString word;
  if (!runStep(where, [&] { word = wordAtPoint(*editor, x, y); })) return;
  if (word.trimmed().isEmpty()) return;
  if (word.compare(rememberedWord_, Qt::CaseInsensitive) == 0) return;
  rememberedWord_ = word;
  if (bHasExcludedCharacter(word)) return;

  QString value;
  runStep(where, [&] { value = host_.strFetchMacro(word); });
  if (value.isEmpty() && bIsPhraseFile(host_.selectedTab()))
    runStep(where, [&] { value = host_.strFetchPrompt(word, nullptr, false); });
  runStep(where, [&] { host_.setToolText(editor, withoutTabs(value)); });
  runStep(where, [&] { editor->setToolTip(QString()); });
}

void EditorHover::codePageMouseDown(int button, int, int x, int y) {
  const ProcedureName where = procedure("codePageMouseDown");
  if (button != 1 || !host_.showMacroExpansions()) return;
  CodeEditor* editor = host_.activeEditor();
  if (!editor) return;
  QString word;
  if (!runStep(where, [&] { word = wordAtPoint(*editor, x, y); })) return;
  if (word.trimmed().isEmpty() || bHasExcludedCharacter(word)) return;

  QString expansion;
  runStep(where, [&] { expansion = host_.strFetchMacro(word); });
  if (expansion.isEmpty()) {
    // Prompts expand only in the script editor.
    if (editor != host_.scriptEditor()) return;
    QString wording;
    QString wave;
    runStep(where, [&] { wave = host_.strFetchPrompt(word, &wording, true); });
    if (wave.isEmpty()) return;
    expansion = wave + QStringLiteral("\r\n\"") + wording + QLatin1Char('"');
  }
  runStep(where, [&] { showExpansion(expansion); });
}

void EditorHover::showExpansion(const QString& text) {
  CodeEditor* pane = host_.macroPane();
  if (pane) replaceContent(*pane, text);
  frmTextView& separate = textView();
  replaceContent(*separate.macroEditor(), text);
  if (pane && pane->isVisible()) return;
  separate.showModeless();
}

bool EditorHover::bIsPhraseFile(int iTab) {
  if (iTab <= 1) return false;
  if (host_.isPhraseTab(iTab)) return true;
  QString path;
  runStep(procedure("bIsPhraseFile", "Error "), [&] { path = host_.extraTabPath(iTab); });
  return QFileInfo(path).suffix().compare(QStringLiteral("PS"), Qt::CaseInsensitive) == 0;
}

}  // namespace vxa
