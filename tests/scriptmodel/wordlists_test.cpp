/*
 * Covers how function rows and editor word lists are filled. functionDefinitions finds "Function"
 * lines in plain text. LoadFunctionCalls appends a grid row for each function found in each given
 * editor. AddStateLinks copies the state list's names into the "States" word lists. AddMacroLinks
 * and AddPhraseMacroLinks copy macro names from compiled XML into the "Macros" lists.
 */
#include "scriptmodel/WordLists.h"

#include "platform/codeeditor.h"
#include "platform/codeeditorlanguage.h"
#include "platform/grid.h"
#include "scriptmodel/CompiledXml.h"
#include "scriptmodel/FunctionRows.h"
#include "scriptmodel/StateList.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace vxa {
namespace {

using namespace statelist;
using wordlists::kPlaceholder;

QStringList words(EditorLanguage& language, const QString& list) { return language.wordList(list).words(); }

TEST(FunctionRows, FunctionLinesAreFound) {
  // The keyword matches in any case and after spaces, tabs or leading punctuation. "NoParen",
  // "Functions(x)" and the "var f =" line are not found. The filler lines put Tenth at index 10.
  const QStringList lines = {
      "Function First(a)",             // 0
      "  \tfunction  Spaced  (x, y)",  // 1
      "FUNCTION NoParen",              // 2
      "Functions(x)",                  // 3
      "= Function Sep(x)",             // 4: leading punctuation is passed over
      "var f = function (x)",          // 5
      "",                              // 6
      "x",                             // 7
      "x",                             // 8
      "x",                             // 9
      "Function Tenth()",              // 10
  };
  const QList<FunctionDefinition> found = functionDefinitions(lines);
  QStringList names;
  QList<int> indexes;
  for (const FunctionDefinition& f : found) {
    names << f.name;
    indexes << f.lineIndex;
  }
  EXPECT_EQ(names, (QStringList{"First", "Spaced", "Sep", "Tenth"}));
  // lineIndex is the zero-based position in the list.
  EXPECT_EQ(indexes, (QList<int>{0, 1, 4, 10}));
}

TEST(FunctionRows, RowsOfTheGivenEditorsInOrder) {
  Grid gridList;
  setUpStateListColumns(gridList);
  CodeEditor script, phrase, extra;
  script.setText("x\nFunction InScript(a)\n");
  phrase.setText("Function InPhrase()\n");
  extra.setText("x\nx\nx\nx\nx\nx\nx\nx\nx\nx\nFunction InExtra()\n");
  // The null editor entry adds no row, and the others are read in the order given.
  LoadFunctionCalls(gridList, {{&script, "/s.vxa"}, {nullptr, "/spare"}, {&phrase, "/p.ps"}, {&extra, "/e.vxh"}});

  ASSERT_EQ(gridList.rows(), 4);
  // The line column shows the line index minus one, with a leading space when it is not negative:
  // InScript at index 1 gives " 0", InPhrase at 0 gives "-1", InExtra at 10 gives " 9".
  const QStringList expected[] = {{"", "InScript", "Function", " 0", "", "", "<spanky>", "/s.vxa"},
                                  {"", "InPhrase", "Function", "-1", "", "", "<spanky>", "/p.ps"},
                                  {"", "InExtra", "Function", " 9", "", "", "<spanky>", "/e.vxh"}};
  // Rows 1 to 3 hold the functions, and row 0 stays as setUpStateListColumns left it.
  for (int row = 1; row < 4; ++row) {
    QStringList texts;
    for (int col = 0; col < gridList.cols(); ++col) texts << gridList.textMatrix(row, col);
    EXPECT_EQ(texts, expected[row - 1]);
    EXPECT_EQ(gridList.cellForeColor(row, 0), kFunctionColour);
  }
  // Drawing is left off for the caller to turn back on.
  EXPECT_FALSE(gridList.redraw());  // the caller finishes the list
}

TEST(WordLists, StateLinksFromTheStateList) {
  Grid gridList;
  setUpStateListColumns(gridList);
  EditorLanguage lang, phraseLang;
  // The existing word shows the list is rebuilt rather than added to: "Stale" goes and "State"
  // comes first.
  lang.wordList("States").add("Stale");
  StateList list(gridList);
  list.appendState({"Welcome", "PlayPhrase", "/a.vxa", " 1", "", "", "Welcome"});
  list.appendFunction("Helper", 3, "/a.vxa");
  AddStateLinks(gridList, lang, phraseLang);
  EXPECT_EQ(words(lang, "States"), (QStringList{"State", "Welcome", "Helper"}));
  // The phrase language gets only the function names, not the states.
  EXPECT_EQ(words(phraseLang, "States"), QStringList{"Helper"});

  Grid empty;
  // A grid with no rows leaves both lists as they were.
  empty.setRows(0);
  AddStateLinks(empty, lang, phraseLang);
  EXPECT_EQ(words(lang, "States"), (QStringList{"State", "Welcome", "Helper"}));
}

TEST(WordLists, MacroLinksOfTheThreeDocuments) {
  EditorLanguage lang, phraseLang;
  pugi::xml_document script, phrase, common;
  ASSERT_TRUE(bParseCompiledXml(script, "<Script><States/></Script>"));
  ASSERT_TRUE(bParseCompiledXml(common, "<Script><Macros><Macro name=\"C1\">c</Macro></Macros></Script>"));
  // The macro with an empty name adds no word.
  ASSERT_TRUE(bParseCompiledXml(phrase, "<Script><Macros><Macro name=\"P1\">p</Macro><Macro name=\"\">e</Macro>"
                                        "</Macros></Script>"));
  // A script without macros leaves only the placeholder in both lists.
  AddMacroLinks(script, lang, phraseLang);
  EXPECT_EQ(words(lang, "Macros"), QStringList{kPlaceholder});
  EXPECT_EQ(words(phraseLang, "Macros"), QStringList{kPlaceholder});
  // Phrase macros are appended after the placeholder, common before phrase in call order.
  AddPhraseMacroLinks(common, phraseLang);
  AddPhraseMacroLinks(phrase, phraseLang);
  EXPECT_EQ(words(phraseLang, "Macros"), (QStringList{kPlaceholder, "C1", "P1"}));

  ASSERT_TRUE(bParseCompiledXml(script, "<Script><Macros><Macro name=\"S1\">s</Macro></Macros></Script>"));
  // AddMacroLinks replaces both lists, so the placeholder and the phrase macros go.
  AddMacroLinks(script, lang, phraseLang);
  EXPECT_EQ(words(lang, "Macros"), QStringList{"S1"});
  EXPECT_EQ(words(phraseLang, "Macros"), QStringList{"S1"});
}

}  // namespace
}  // namespace vxa
