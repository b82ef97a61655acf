// The ABNF-to-GRXML converter as the IDE runs it: the built program with an
// input and an output path. Each grammar of tools/abnf2xml/ is converted and
// compared as XML with its expected document; each malformed grammar must
// give an error report at the right line and column, no output and a
// non-zero exit.
#include "abnf2xml_run.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace abnf2xml_test;

// --- Grammars that convert ---------------------------------------------------------

class ConvertsTo : public ConverterTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ConvertsTo, TheExpectedDocument) {
  const QString name = QString::fromLatin1(GetParam());
  const QString input = path(name + ".abnf");
  const QString output = path("ABNFOutput.grxml");
  ASSERT_TRUE(QFile::copy(kCases + name + ".abnf", input));
  // A report left by an earlier run must not outlive a good one.
  writeBytes(path("ABNFOutput.err"), "old report\n");

  EXPECT_EQ(runConverter({input, output}), 0);
  EXPECT_FALSE(QFile::exists(path("ABNFOutput.err")));
  const QByteArray produced = readBytes(output);
  EXPECT_TRUE(produced.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << produced.left(60).constData();
  EXPECT_EQ(canonicalXml(produced, "the output"), canonicalXml(readBytes(kCases + name + ".grxml"), "expected"));
  // Nothing else is left beside the output (no half-written temporary).
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Abnf2Xml, ConvertsTo,
                         ::testing::Values("header", "rules", "alternatives", "repeats", "tokens", "references",
                                           "tags", "comments", "latin1", "appended"),
                         [](const auto& info) { return std::string(info.param); });

// --- Grammars that do not -----------------------------------------------------------

struct Malformed {
  const char* name;
  const char* source;
  int line;
  int column;
  const char* message;
};

void PrintTo(const Malformed& m, std::ostream* os) { *os << m.name; }

class Refuses : public ConverterTest, public ::testing::WithParamInterface<Malformed> {};

TEST_P(Refuses, WithAReportAtTheFault) {
  const Malformed& m = GetParam();
  const QString input = path("ABNFTemp.abnf");
  const QString output = path("ABNFOutput.grxml");
  writeBytes(input, m.source);
  // An output left by an earlier run must not be taken for this run's.
  writeBytes(output, "<grammar/>");

  EXPECT_EQ(runConverter({input, output}), 1);
  EXPECT_FALSE(QFile::exists(output));
  const QString report = QString::fromUtf8(readBytes(path("ABNFOutput.err")));
  const QString where = QStringLiteral("ABNFTemp.abnf: line %1, column %2: ").arg(m.line).arg(m.column);
  EXPECT_TRUE(report.startsWith(where)) << report.toStdString() << " expected at " << where.toStdString();
  EXPECT_TRUE(report.contains(QString::fromUtf8(m.message))) << report.toStdString();
}

const Malformed kMalformed[] = {
    {"no_header", "$a = yes;\n", 1, 1, "must start with the header"},
    {"header_not_first", "\n#ABNF 1.0;\n$a = yes;\n", 1, 1, "must stand at the very start"},
    {"header_two_blanks", "#ABNF  1.0;\n$a = yes;\n", 1, 6, "must read \"#ABNF 1.0;\""},
    {"header_without_semicolon", "#ABNF 1.0\n$a = yes;\n", 1, 10, "must read"},
    {"header_lower_case", "#abnf 1.0;\n$a = yes;\n", 1, 1, "must start with the header"},
    {"wrong_version", "#ABNF 2.0;\n$a = yes;\n", 1, 7, "version 1.0"},
    {"missing_semicolon", "#ABNF 1.0;\n$a = yes\n  public $b = no;\n", 3, 3, "expected ';' before the definition of $b"},
    {"unclosed_group", "#ABNF 1.0;\n$a = (yes | no;\n", 2, 15, "')' to close the '(' of line 2, column 6"},
    {"unclosed_optional", "#ABNF 1.0;\n$a = [yes;\n", 2, 10, "']' to close"},
    {"unclosed_tag", "#ABNF 1.0;\n$a = yes {out = 1;\n$b = no;\n", 2, 10, "not closed by '}'"},
    {"unclosed_braced_tag", "#ABNF 1.0;\n$a = yes {!{ x }\n;\n", 2, 10, "not closed by '}!}'"},
    {"unclosed_comment", "#ABNF 1.0;\n$a = yes; /* note\n$b = no;\n", 2, 11, "comment opened here"},
    {"unclosed_quote", "#ABNF 1.0;\n$a = \"new york;\n$b = x;\n", 2, 6, "quoted text opened here is not closed"},
    {"unclosed_single_quoted_meta", "#ABNF 1.0;\nmeta 'a' is 'b;\n", 2, 13, "quoted text opened here is not closed"},
    {"meta_name_unquoted", "#ABNF 1.0;\nmeta author is \"me\";\n", 2, 6, "expected the meta name in quotes"},
    {"undefined_rule", "#ABNF 1.0;\n$a = yes\n   | $b;\n", 3, 6, "$b is not defined"},
    {"undefined_same_document_rule", "#ABNF 1.0;\n$a = yes $<#b>;\n", 2, 10, "$b is not defined"},
    {"undefined_root", "#ABNF 1.0;\nroot $main;\n$a = yes;\n", 2, 6, "root rule $main is not defined"},
    {"rule_twice", "#ABNF 1.0;\n$a = yes;\n\npublic $a = no;\n", 4, 8, "defined twice (first on line 2)"},
    {"declaration_twice", "#ABNF 1.0;\nlanguage en-US;\n  language de-DE;\n", 3, 3, "language declaration is given twice"},
    {"declaration_after_rule", "#ABNF 1.0;\n$a = yes;\nmode dtmf;\n", 3, 1, "must come before the first rule"},
    {"bad_mode", "#ABNF 1.0;\nmode speech;\n", 2, 6, "voice or dtmf"},
    {"bad_language", "#ABNF 1.0;\nlanguage en_US;\n", 2, 10, "language code"},
    {"bad_attached_language", "#ABNF 1.0;\n$a = yes!1x;\n", 2, 10, "language code"},
    {"reversed_repeat", "#ABNF 1.0;\n$a = yes <5-2>;\n", 2, 10, "upper bound below its lower bound"},
    {"probability_above_one", "#ABNF 1.0;\n$a = yes <1-3 /1.5/>;\n", 2, 15, "between 0 and 1"},
    {"repeat_without_count", "#ABNF 1.0;\n$a = yes <->;\n", 2, 11, "expected a repeat count"},
    {"two_repeats", "#ABNF 1.0;\n$a = yes <1-2> <3>;\n", 2, 16, "only one repeat operator"},
    {"weight_inside", "#ABNF 1.0;\n$a = yes /2/ no;\n", 2, 10, "start of an alternative"},
    {"unclosed_weight", "#ABNF 1.0;\n$a = /2 yes | no;\n", 2, 9, "'/' to close the weight"},
    {"empty_alternative", "#ABNF 1.0;\n$a = yes | ;\n", 2, 12, "expected an expansion"},
    {"empty_optional", "#ABNF 1.0;\n$a = yes [ ];\n", 2, 10, "may not be empty"},
    {"dashed_rule_name", "#ABNF 1.0;\n$my-rule = yes;\n", 2, 1, "may not contain"},
    {"reserved_rule_name", "#ABNF 1.0;\n$NULL = yes;\n", 2, 1, "is reserved"},
    {"language_on_tag", "#ABNF 1.0;\n$a = yes {x}!en;\n", 2, 13, "must follow a token, a rule reference or a group"},
    {"empty_rule", "#ABNF 1.0;\n$a = yes;\n$b = /* nothing */ ;\n", 3, 20, "the rule $b is empty"},
    {"non_dtmf_token", "#ABNF 1.0;\nmode dtmf;\n$pin = 1 | 12;\n", 3, 12, "must be one key"},
    {"non_dtmf_quoted_token", "#ABNF 1.0;\nmode dtmf;\n$pin = \"#\" | \"e\";\n", 3, 14, "found 'e'"},
    {"invalid_utf8", "#ABNF 1.0;\n$a = caf\xe9 | tea;\n", 2, 9, "not valid UTF-8"},
    {"control_character", "#ABNF 1.0;\n$a = y\x01" "es;\n", 2, 7, "U+0001 is not allowed"},
    {"unknown_encoding", "#ABNF 1.0 KOI8-R;\n$a = yes;\n", 1, 11, "'KOI8-R' cannot be decoded"},
    {"utf16_without_bom", "#ABNF 1.0 UTF-16;\n$a = yes;\n", 1, 11, "must start with its byte-order mark"},
    {"utf8_bom_against_header", "\xEF\xBB\xBF#ABNF 1.0 ISO-8859-1;\n$a = yes;\n", 1, 11, "UTF-8 byte-order mark"},
    {"not_ascii", "#ABNF 1.0 US-ASCII;\n$a = caf\xe9;\n", 2, 9, "E9 is not a US-ASCII character"},
    {"unclosed_uri", "#ABNF 1.0;\n$a = $<http://x/y.grxml;\n", 2, 7, "not closed by '>'"},
};

INSTANTIATE_TEST_SUITE_P(Abnf2Xml, Refuses, ::testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.name); });

// A fault in UTF-16 is placed by the characters before it.
TEST_F(ConverterTest, Utf16FaultsAreRefusedAtTheirPlace) {
  struct Case {
    QByteArray bytes;
    const char* report;
  } cases[] = {
      {utf16(QStringLiteral("#ABNF 1.0;\n$a = x") + QChar(0xD800) + QStringLiteral(";\n"), true),
       "line 2, column 7: the text is not valid UTF-16: a lone high surrogate"},
      {utf16(QStringLiteral("#ABNF 1.0;\n$a = ") + QChar(0xDC00), false),
       "line 2, column 6: the text is not valid UTF-16: a lone low surrogate"},
      {utf16(QStringLiteral("#ABNF 1.0;\n$a = x;"), false) + "\n", "line 2, column 8: the text is not valid UTF-16"},
      {utf16(QStringLiteral("#ABNF 1.0 UTF-8;\n$a = x;"), true), "line 1, column 11: the header names the encoding 'UTF-8'"},
      {QByteArray("#\0A\0B\0N\0F\0", 10), "line 1, column 1: a UTF-16 grammar must start with its byte-order mark"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(converted(c.bytes).substr(0, 8), "exit 1: ") << c.report;
    EXPECT_FALSE(QFile::exists(path("ABNFOutput.grxml")));
    EXPECT_TRUE(QString::fromUtf8(readBytes(path("ABNFOutput.err"))).contains(QString::fromUtf8(c.report)))
        << readBytes(path("ABNFOutput.err")).constData() << " expected " << c.report;
  }
}

TEST_F(ConverterTest, AnOversizedGrammarIsRefused) {
  const QByteArray grammar = "#ABNF 1.0;\n$a = yes;\n" + QByteArray(32 << 20, ' ');
  EXPECT_EQ(converted(grammar), "exit 1: ABNFTemp.abnf: line 1, column 1: the grammar is larger than 32 MiB\n");
}

TEST_F(ConverterTest, DeepNestingIsRefusedRatherThanExhaustingTheStack) {
  const QString input = path("deep.abnf");
  writeBytes(input, "#ABNF 1.0;\n$a = " + QByteArray(100000, '(') + "x" + QByteArray(100000, ')') + ";\n");
  EXPECT_EQ(runConverter({input, path("deep.grxml")}), 1);
  EXPECT_TRUE(QString::fromUtf8(readBytes(path("deep.err"))).contains("nested more than"));
}

TEST_F(ConverterTest, AMissingInputOrWrongArgumentsFailWithoutOutput) {
  EXPECT_EQ(runConverter({path("missing.abnf"), path("out.grxml")}), 2);
  EXPECT_FALSE(QFile::exists(path("out.grxml")));
  EXPECT_TRUE(QString::fromUtf8(readBytes(path("out.err"))).startsWith("missing.abnf: cannot read the grammar"));
  EXPECT_EQ(runConverter({path("only-one.abnf")}), 2);
}

}  // namespace
