#include "scriptmodel/IncludeScanner.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace vxa {
namespace {

using Kind = IncludeReference::Kind;

TEST(IncludeScanner, IncludeAndGrammarLines) {
  struct Case {
    const char* line;
    std::optional<Kind> kind;
    const char* value;
  } cases[] = {
      {"#INCLUDE \"MainMenu.vxh\"", Kind::Include, "MainMenu.vxh"},
      {"   #include \"sub/x.vxh\"   ", Kind::Include, "sub/x.vxh"},
      {"#Include \" spaced.vxh \" ; why", Kind::Include, "spaced.vxh"},
      {"#INCLUDE Plain.vxh ; a comment", Kind::Include, "Plain.vxh"},
      {"#INCLUDE Plain.vxh", Kind::Include, "Plain.vxh"},
      {"#INCLUDE \"unclosed.vxh", std::nullopt, ""},
      {"#INCLUDE", std::nullopt, ""},   // 8 characters: too short
      {"#INCLUDE;x", Kind::Include, ""},  // the value ends at ";"
      {"file:/opt/g/yes.gram#YesRule", Kind::Grammar, "/opt/g/yes.gram"},
      {"FILE:/opt/g/yes.grxml?weight=2#x", Kind::Grammar, "/opt/g/yes.grxml"},
      {"file:/opt/g/plain.abnf", Kind::Grammar, "/opt/g/plain.abnf"},
      {"// #INCLUDE \"x.vxh\"", std::nullopt, ""},
      {"Welcome = PlayPhrase", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const auto found = includeReferenceOfLine(QString::fromUtf8(c.line));
    ASSERT_EQ(found.has_value(), c.kind.has_value()) << c.line;
    if (!found) continue;
    EXPECT_EQ(found->kind, *c.kind) << c.line;
    EXPECT_EQ(found->value, QString::fromUtf8(c.value)) << c.line;
  }
}

TEST(IncludeScanner, GramReferencesNameTheirSources) {
  EXPECT_EQ(grammarReferencePaths("/opt/g/yes.gram"), (QStringList{"/opt/g/yes.abnf", "/opt/g/yes.grxml"}));
  EXPECT_EQ(grammarReferencePaths("/opt/g/YES.GRAM"), (QStringList{"/opt/g/YES.abnf", "/opt/g/YES.grxml"}));
  EXPECT_EQ(grammarReferencePaths("/opt/g/yes.grxml"), QStringList{"/opt/g/yes.grxml"});
}

TEST(IncludeScanner, ScriptImportsReadTheFirstSectionOnly) {
  const QStringList script = {
      "// header",
      "File = \"before.vxh\"",  // outside a section
      "  [imports]  ",
      "File = \"Quoted One.vxh\"",
      "File=\"NoBlank.vxh\"",
      "file = Unquoted.vxh ; semicolon kept",
      "File = \"unclosed.vxh",
      "Fil=x",          // short lines are passed over
      "Name = \"x\"",  // not a value line
      "[Imports]",      // a second section ends the scan
      "File = \"Second.vxh\"",
  };
  EXPECT_EQ(scriptImportValues(script),
            (QStringList{"Quoted One.vxh", "NoBlank.vxh", "Unquoted.vxh ; semicolon kept"}));
  EXPECT_EQ(scriptImportValues({"[templates]", "File = \"T.vxh\""}), QStringList{"T.vxh"});
  EXPECT_EQ(scriptImportValues({"[Template]", "File = \"T.vxh\""}), QStringList{});
}

TEST(IncludeScanner, ImportsOfAnyFileReadEverySection) {
  const QStringList phrase = {
      "[Main]",
      "Path = Greetings",
      "[Template]",
      "\t File = \"Tmpl.ps\"",
      "File=\"NoBlank.ps\"",  // only "File =" counts here
      "[Imports]",             // follows directly: read as well
      "File = Shared.ps ; the shared phrases",
      "[Main]",                // six characters: does not end the section
      "File = \"After.ps\"",
      "[Phrases]",
      "File = \"Outside.ps\"",
      "x [imports] y",
      "File = \"Again.ps\"",
      "File = \"unclosed.ps",
  };
  EXPECT_EQ(importValues(phrase), (QStringList{"Tmpl.ps", "Shared.ps", "After.ps", "Again.ps"}));
  // A script with two import sections: both are read here.
  EXPECT_EQ(importValues({"[Imports]", "File = \"A.vxh\"", "[Conversation]", "[Imports]", "File = \"B.vxh\""}),
            (QStringList{"A.vxh", "B.vxh"}));
}

}  // namespace
}  // namespace vxa
