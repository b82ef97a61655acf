#pragma once
// A tab strip of real editors standing in for the main window: the script
// editor in tab 1, the phrase editor in tab 2 and extra editors after them,
// with a language that comments lines with "//".
#include "editor/ActiveEditor.h"
#include "editor/EditorTabStrip.h"
#include "platform/codeeditor.h"
#include "platform/codeeditorlanguage.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace vxa::test {

class EditorTabs {
public:
  // The texts of the tabs, tab 1 first; a tab from 3 on is an extra tab
  // holding "/t/extraN.ps".
  explicit EditorTabs(const QStringList& texts) {
    language.setDefinition(parseLanguageDefinition(QStringLiteral(
        "[Language]\nName = Test\nWordCharacters = _\nLineComment = //\n")));
    for (int i = 0; i < texts.size(); ++i) {
      editors.push_back(std::make_unique<CodeEditor>());
      CodeEditor& e = *editors.back();
      e.setLanguage(&language);
      e.setText(texts[i]);
      const int tab = i + 1;
      const TabDocument document = tab == 1 ? TabDocument::Script : tab == 2 ? TabDocument::Phrase : TabDocument::Extra;
      const QString path = document == TabDocument::Extra ? QStringLiteral("/t/extra%1.ps").arg(tab) : QString();
      e.setTag(path);
      tabs.addTab(QStringLiteral("TAB%1").arg(tab), QStringLiteral("T%1").arg(tab), 1, &e, document, path);
    }
  }
  CodeEditor& editor(int tab) { return *editors[size_t(tab - 1)]; }

  EditorLanguage language;
  std::vector<std::unique_ptr<CodeEditor>> editors;
  EditorTabStrip tabs;
};

}  // namespace vxa::test
