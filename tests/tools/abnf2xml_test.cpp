// The ABNF-to-GRXML converter as the IDE runs it: the built program with an
// input and an output path. Each grammar of tools/abnf2xml/ is converted and
// compared as XML with its expected document; each malformed grammar must
// give an error report at the right line and column, no output and a
// non-zero exit.
#include "abnf2xml_run.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <map>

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
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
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
  // No combining mark is drawn on the '$' of a rule name.
  for (qsizetype i = 1; i < report.size(); ++i)
    EXPECT_FALSE(report[i - 1] == '$' && report[i].isMark()) << report.toStdString();
  // Nothing in it hides or reorders what follows: such characters are
  // named by their code points.
  EXPECT_EQ(hiddenCharacters(report), "") << report.toStdString();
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
    // A blank with no '>' after it on its line leaves the '<' open.
    {"unclosed_uri_with_blank", "#ABNF 1.0;\n$a = $<x y;\n$b = $<z>;\n", 2, 7, "not closed by '>'"},
    {"media_type_with_blank", "#ABNF 1.0;\n$a = $<x.grxml>~<text/x grxml>;\n", 2, 24,
     "the media type holds U+0020, which no media type holds"},
    // What would not show in the output's type="..." is refused as a blank is.
    {"media_type_with_right_to_left_override", "#ABNF 1.0;\n$a = $<x.grxml>~<text/x\xe2\x80\xaegrxml>;\n", 2, 24,
     "the media type holds U+202E, which no media type holds"},
    {"media_type_with_no_break_space", "#ABNF 1.0;\nlexicon <x.pls>~<application/x\xc2\xa0y>;\n$a = x;\n", 2, 31,
     "the media type holds U+00A0, which no media type holds"},
    {"media_type_with_arabic_letter_mark", "#ABNF 1.0;\n$a = $<x.grxml>~<\xd8\x9ctext/x>;\n", 2, 18,
     "the media type holds U+061C"},
    {"media_type_with_zero_width_space", "#ABNF 1.0;\n$a = $<x.grxml>~<text/x\xe2\x80\x8b>;\n", 2, 24,
     "the media type holds U+200B"},
    // Text quoted from the grammar names what would not show by its code
    // point, whatever the message: a language, a rule name, a token, the
    // character found.
    {"language_with_right_to_left_override", "#ABNF 1.0;\nlanguage en\xe2\x80\xaeUS;\n", 2, 10,
     "expected a language code such as en-US, found 'en<U+202E>US'"},
    {"language_with_no_break_space", "#ABNF 1.0;\nlanguage en\xc2\xa0US;\n", 2, 10, "found 'en<U+00A0>US'"},
    {"attached_language_with_isolate", "#ABNF 1.0;\n$a = oui!fr\xe2\x81\xa6" "CA;\n", 2, 10,
     "found 'fr<U+2066>CA'"},
    {"rule_name_with_right_to_left_override", "#ABNF 1.0;\n$a\xe2\x80\xae" "b = x;\n", 2, 1,
     "the rule name $a<U+202E>b holds U+202E, which the XML form cannot hold"},
    {"root_name_with_arabic_letter_mark", "#ABNF 1.0;\nroot $a\xd8\x9c;\n$a = x;\n", 2, 6,
     "the rule name $a<U+061C> holds U+061C"},
    {"dtmf_token_with_right_to_left_mark", "#ABNF 1.0;\nmode dtmf;\n$k = 1\xe2\x80\x8f;\n", 3, 6,
     "must be one key (0-9, *, #, A-D, star, pound), found '1<U+200F>'"},
    {"dtmf_token_with_zero_width_space", "#ABNF 1.0;\nmode dtmf;\n$k = 1\xe2\x80\x8b" "2;\n", 3, 6,
     "found '1<U+200B>2'"},
    {"left_to_right_override_found", "#ABNF 1.0;\n$a = x;\n\xe2\x80\xad", 3, 1,
     "expected a declaration or a rule definition, found '<U+202D>'"},
    // A language attachment runs to a blank or a delimiter, whole.
    {"language_into_token", "#ABNF 1.0;\n$a = oui!en_US merci;\n", 2, 10, "found 'en_US'"},
    {"language_list", "#ABNF 1.0;\n$a = non!de,ja;\n", 2, 10, "found 'de,ja'"},
    {"language_full_stop", "#ABNF 1.0;\n$a = oui!fr.;\n", 2, 10, "found 'fr.'"},
    {"group_language_into_token", "#ABNF 1.0;\n$a = (x)!fr,y;\n", 2, 10, "found 'fr,y'"},
    {"reference_language_into_token", "#ABNF 1.0;\n$a = $NULL!en_GB;\n", 2, 12, "found 'en_GB'"},
    // Names the XML form cannot hold: a rule id is an XML name without '.',
    // ':' or '-', a meta or http-equiv name an XML name token.
    {"rule_name_times_sign", "#ABNF 1.0;\n$a\xc3\x97" "b = x;\n", 2, 1, "holds '\xc3\x97' (U+00D7)"},
    {"rule_name_en_dash", "#ABNF 1.0;\npublic $ticket\xe2\x80\x93type = x;\n", 2, 8, "holds '\xe2\x80\x93' (U+2013)"},
    {"rule_name_no_break_space", "#ABNF 1.0;\n$a\xc2\xa0= x;\n", 2, 1, "holds U+00A0"},
    {"rule_name_middle_dot_first", "#ABNF 1.0;\n$\xc2\xb7" "a = x;\n", 2, 1, "must start with a letter or '_', not U+00B7"},
    // A first character that is no letter is named, not drawn: a combining
    // mark would be drawn on the '$'.
    {"rule_name_combining_breve_first", "#ABNF 1.0;\n$\xcc\x86" "b = x;\n", 2, 1,
     "the rule name must start with a letter or '_', not U+0306"},
    {"rule_name_hebrew_accent_first", "#ABNF 1.0;\n$a = x;\n$b = $\xd6\xad" "c;\n", 3, 6, "not U+05AD"},
    {"rule_name_malayalam_sign_first", "#ABNF 1.0;\npublic $\xe0\xb5\x81" "a = x;\n", 2, 8, "not U+0D41"},
    {"rule_name_tibetan_digit_first", "#ABNF 1.0;\nroot $\xe0\xbc\xa6;\n$a = x;\n", 2, 6, "not U+0F26"},
    {"rule_name_tibetan_sign_first_then_times", "#ABNF 1.0;\n$\xe0\xbe\x87" "a\xc3\x97 = x;\n", 2, 1, "not U+0F87"},
    {"reference_name_times_sign", "#ABNF 1.0;\n$a = x;\n$b = y $a\xc3\x97" "b;\n", 3, 8, "holds '\xc3\x97'"},
    {"root_name_times_sign", "#ABNF 1.0;\nroot $a\xc3\x97;\n$a = x;\n", 2, 6, "holds '\xc3\x97'"},
    {"meta_name_with_blank", "#ABNF 1.0;\nmeta \"my name\" is \"x\";\n", 2, 6, "meta name holds U+0020"},
    {"http_equiv_name_with_slash", "#ABNF 1.0;\nhttp-equiv 'Content/Type' is 'x';\n", 2, 12, "holds '/' (U+002F)"},
    // Names only XML 1.0's fifth edition takes; the schema's ID and NMTOKEN
    // types follow the fourth edition's letters and digits.
    {"rule_name_cjk_extension_a", "#ABNF 1.0;\n$a\xe3\x90\x80" "b = x;\n", 2, 1, "holds '\xe3\x90\x80' (U+3400)"},
    {"rule_name_roman_numeral", "#ABNF 1.0;\n$a\xe2\x85\xb0" "b = x;\n", 2, 1, "(U+2170)"},
    {"rule_name_emoji", "#ABNF 1.0;\n$a\xf0\x9f\x98\x80" "b = x;\n", 2, 1, "(U+1F600)"},
    {"rule_name_double_struck", "#ABNF 1.0;\n$a\xf0\x9d\x94\xb8" "b = x;\n", 2, 1, "(U+1D538)"},
    {"rule_name_zero_width_non_joiner", "#ABNF 1.0;\n$a\xe2\x80\x8c" "b = x;\n", 2, 1,
     "the rule name $a<U+200C>b holds U+200C, which the XML form cannot hold in a rule id"},
    {"reference_name_emoji", "#ABNF 1.0;\n$a = x;\n$b = y $a\xf0\x9f\x98\x80;\n", 3, 8, "(U+1F600)"},
    {"meta_name_katakana_middle_dot", "#ABNF 1.0;\nmeta \"a\xe3\x83\xbb" "b\" is \"x\";\n", 2, 6,
     "meta name holds '\xe3\x83\xbb' (U+30FB)"},
    // Characters that do not show, of every kind Unicode names, are named
    // by their code points in whatever text a report quotes: a language, a
    // rule name (also one the XML form would hold: U+06DD and the Hangul
    // fillers U+115F and U+1160 are XML name characters, refused in a rule
    // name all the same), a name of the header, the character found.
    {"language_with_hangul_filler", "#ABNF 1.0;\nlanguage en\xe3\x85\xa4US;\n", 2, 10, "found 'en<U+3164>US'"},
    {"language_with_braille_blank", "#ABNF 1.0;\nlanguage en\xe2\xa0\x80US;\n", 2, 10, "found 'en<U+2800>US'"},
    {"reference_with_jungseong_filler", "#ABNF 1.0;\n$b = x;\n$c = $a\xe1\x85\xa0" "b;\n", 3, 6,
     "the rule name $a<U+1160>b holds U+1160, a character that does not show"},
    {"rule_with_choseong_filler", "#ABNF 1.0;\n$a\xe1\x85\x9f = x;\n$a\xe1\x85\x9f = y;\n", 2, 1,
     "the rule name $a<U+115F> holds U+115F, a character that does not show"},
    {"root_with_jungseong_filler", "#ABNF 1.0;\nroot $a\xe1\x85\xa0;\n$a = x;\n", 2, 6,
     "the rule name $a<U+1160> holds U+1160"},
    {"rule_with_end_of_ayah", "#ABNF 1.0;\npublic $a\xdb\x9d" "b = x;\n", 2, 8,
     "the rule name $a<U+06DD>b holds U+06DD, a character that does not show, which neither a rule name nor the "
     "URI of a reference to it may hold"},
    {"rule_name_with_combining_grapheme_joiner", "#ABNF 1.0;\nroot $a\xcd\x8f;\n$a = x;\n", 2, 6,
     "the rule name $a<U+034F> holds U+034F, which the XML form cannot hold in a rule id"},
    {"rule_name_with_hangul_filler", "#ABNF 1.0;\n$a\xe3\x85\xa4" "b = x;\n", 2, 1,
     "the rule name $a<U+3164>b holds U+3164, which the XML form cannot hold in a rule id"},
    {"rule_name_with_variation_selector_supplement", "#ABNF 1.0;\n$a = x;\n$b = $a\xf3\xa0\x84\x80;\n", 3, 6,
     "the rule name $a<U+E0100> holds U+E0100"},
    {"rule_name_with_zero_width_joiner", "#ABNF 1.0;\npublic $a\xe2\x80\x8d = x;\n", 2, 8,
     "the rule name $a<U+200D> holds U+200D"},
    {"meta_name_with_halfwidth_filler", "#ABNF 1.0;\nmeta \"a\xef\xbe\xa0\" is \"x\";\n", 2, 6,
     "the meta name holds U+FFA0, which the XML form cannot hold in a name"},
    {"object_replacement_found", "#ABNF 1.0;\n$a = x;\n\xef\xbf\xbc", 3, 1,
     "expected a declaration or a rule definition, found '<U+FFFC>'"},
    {"dtmf_token_with_syriac_abbreviation_mark", "#ABNF 1.0;\nmode dtmf;\n$k = 1\xdc\x8f;\n", 3, 6,
     "found '1<U+070F>'"},
    // A repeat's count is bound by its value: leading zeros count for
    // nothing, and an upper bound below the lower one is refused as it is
    // written.
    {"repeat_too_large_after_leading_zeros", "#ABNF 1.0;\n$a = a<0001000000000>;\n", 2, 7,
     "the repeat's lower count is too large"},
    {"repeat_upper_too_large_after_leading_zeros", "#ABNF 1.0;\n$a = a<01-00000000001000000000>;\n", 2, 7,
     "the repeat's upper count is too large"},
    {"repeat_upper_below_lower_with_leading_zeros", "#ABNF 1.0;\n$a = a<0000000000002-01>;\n", 2, 7,
     "the repeat <0000000000002-01> has its upper bound below its lower bound"},
    // A probability is judged as written, not as the double it rounds to.
    {"probability_rounding_to_one", "#ABNF 1.0;\n$a = a<1-2 /1.0000000000000001/>;\n", 2, 12, "between 0 and 1"},
    {"probability_ten", "#ABNF 1.0;\n$a = a<1- /10/>;\n", 2, 11, "between 0 and 1"},
    // The ABNF form reserves '*': a DTMF grammar quotes that key.
    {"dtmf_star_unquoted", "#ABNF 1.0;\nmode dtmf;\n$k = 1 | * | 2;\n", 3, 10, "'*' of a DTMF grammar must be quoted"},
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
  const QByteArray grammar = "#ABNF 1.0;\n$a = yes;\n" + QByteArray(16 << 20, ' ');
  const std::string report = converted(grammar);
  EXPECT_EQ(report.rfind("exit 1: ABNFTemp.abnf: line 1, column 1: the grammar is larger than 16 MiB", 0), 0u) << report;
}

// Within the byte limit, a grammar dense enough to outgrow the converter's
// time and memory is refused where it passes its bound of expansions: the
// rule counts five (two for its definition, its alternatives, its sequence
// and "x"), so the 3,999,996th tag is one too many.
TEST_F(ConverterTest, AGrammarOfTooManyExpansionsIsRefusedWhereItPassesTheBound) {
  const QByteArray grammar = "#ABNF 1.0;\n$a = x" + QByteArray("{}").repeated(3999996) + ";\n";
  const std::string report = converted(grammar);
  EXPECT_EQ(report.rfind("exit 1: ABNFTemp.abnf: line 2, column 7999997: the grammar holds more than 4000000 "
                         "expansions", 0),
            0u)
      << report.substr(0, 200);
}

// A text (the words between two elements, a tag) and an attribute value
// (a meta content) are bound at the 10,000,000 bytes XML readers take in
// one piece, counted as written (an '&' is five): the longest converts,
// one byte more is refused where it passes the bound.
TEST_F(ConverterTest, TextsAndValuesAreBoundAtWhatXmlReadersAccept) {
  constexpr int kBound = 10000000;
  // Long words, so that few of them reach the bound: 1,000 bytes and then
  // 9,999 times a blank and 999 bytes.
  const QByteArray words = QByteArray(1000, 'w') + (' ' + QByteArray(999, 'w')).repeated(9999);
  struct Case {
    const char* name;
    QByteArray grammar;
    const char* report;  // "" when it converts
  } cases[] = {
      {"words_at_the_bound", "#ABNF 1.0;\n$a = " + words + ";\n", ""},
      {"words_past_the_bound", "#ABNF 1.0;\n$a = " + words + " ab;\n",
       "exit 1: ABNFTemp.abnf: line 2, column 10000007: the words of the sequence up to here would be written as "
       "more than 10000000 bytes in one piece, more than XML readers accept"},
      {"tag_at_the_bound", "#ABNF 1.0;\n$a = x {" + QByteArray(kBound, 't') + "};\n", ""},
      {"tag_past_the_bound", "#ABNF 1.0;\n$a = x {" + QByteArray(kBound + 1, 't') + "};\n",
       "exit 1: ABNFTemp.abnf: line 2, column 8: the tag would be written as more than 10000000 bytes"},
      {"meta_at_the_bound", "#ABNF 1.0;\nmeta 'n' is '" + QByteArray(kBound, 'v') + "';\n$a = x;\n", ""},
      {"meta_past_the_bound", "#ABNF 1.0;\n\nmeta 'n' is '" + QByteArray(kBound + 1, 'v') + "';\n$a = x;\n",
       "exit 1: ABNFTemp.abnf: line 3, column 1: the value of content=\"...\" would be written as more than "
       "10000000 bytes"},
      {"meta_past_the_bound_as_written", "#ABNF 1.0;\nmeta 'n' is '" + QByteArray(kBound / 5 + 1, '&') + "';\n$a = x;\n",
       "exit 1: ABNFTemp.abnf: line 2, column 1: the value of content=\"...\""},
      // An example is refused at its own "@example", after others on its
      // line or on lines before it.
      {"example_past_the_bound_on_a_later_line",
       "#ABNF 1.0;\r\n/** @example ok\r\n *  @example " + QByteArray(kBound + 1, 'e') + "\r\n */\r\n$a = x;\r\n",
       "exit 1: ABNFTemp.abnf: line 3, column 5: an example of the rule would be written as more than 10000000 bytes"},
      {"example_past_the_bound_after_another", "#ABNF 1.0;\n\n/** @example ok @example " +
                                                   QByteArray(kBound + 1, 'e') + " */\n$a = x;\n",
       "exit 1: ABNFTemp.abnf: line 3, column 17: an example of the rule would be written as more than"},
  };
  for (const Case& c : cases) {
    const std::string result = converted(c.grammar);
    if (*c.report) {
      EXPECT_EQ(result.rfind(c.report, 0), 0u) << c.name << ": " << result.substr(0, 300);
      continue;
    }
    // The longest passes, and a reader keeps it whole.
    ASSERT_EQ(result.rfind("exit", 0), std::string::npos) << c.name << ": " << result.substr(0, 300);
    pugi::xml_document doc;
    const QByteArray xml = readBytes(path("ABNFOutput.grxml"));
    ASSERT_TRUE(doc.load_buffer(xml.constData(), static_cast<size_t>(xml.size()))) << c.name;
    const pugi::xml_node rule = doc.child("grammar").child("rule");
    const size_t longest = std::max({std::strlen(rule.text().get()), std::strlen(rule.child("tag").text().get()),
                                     std::strlen(doc.child("grammar").child("meta").attribute("content").value())});
    EXPECT_EQ(longest, size_t(kBound)) << c.name;
  }
}

// URIs in each place a grammar holds one: a reference to a grammar, the
// base, a lexicon and the tag format. A well-formed URI reference converts
// as written, absolute or relative; any other is refused at its first
// character out of place, so that no reader of the XML form meets it.
TEST_F(ConverterTest, UrisAreWellFormedOrRefusedAtTheirFault) {
  struct Place {
    const char* before;  // the grammar up to the URI's '<'
    const char* after;
    const char* xpath;   // where the output holds it
    const char* what;
  } places[] = {
      {"#ABNF 1.0;\n$a = $", ";\n$b = x;\n", "/grammar/rule/ruleref/@uri", "the grammar URI"},
      {"#ABNF 1.0;\nbase ", ";\n$b = x;\n", "/grammar/@xml:base", "the base URI"},
      {"#ABNF 1.0;\nlexicon ", "~<application/pls+xml>;\n$b = x;\n", "/grammar/lexicon/@uri", "the lexicon URI"},
      {"#ABNF 1.0;\ntag-format ", ";\n$b = x;\n", "/grammar/@tag-format", "the tag format"},
  };
  struct Case {
    const char* uri;
    int fault;  // the index of the character at fault, -1 when it converts
    const char* reason;
  } cases[] = {
      {"http://x.example/a.grxml", -1, ""},
      {"names.grxml#city", -1, ""},
      {"../grammars/../x.grxml", -1, ""},
      {"#b", -1, ""},
      {"//host.example/p/", -1, ""},
      {"/abs/path;v=1", -1, ""},
      {"./a:b.grxml", -1, ""},
      {"urn:example:a", -1, ""},
      {"file:///tmp/x.grxml", -1, ""},
      {"http://user:pw@x.example:8080/a.grxml?q=1&r=a?b#part/?", -1, ""},
      {"http://[::1]:80/a.grxml", -1, ""},
      {"http://[2001:db8::7]/g", -1, ""},
      {"http://[::ffff:192.0.2.1]/g", -1, ""},
      {"http://[1:2:3:4:5:6:7:8]/g", -1, ""},
      {"http://[v1.fe:x]/g", -1, ""},
      {"a%20b%7e.grxml", -1, ""},
      {"http://caf\xc3\xa9.example/\xc3\xa9t\xc3\xa9.grxml", -1, ""},
      {"semantics/1.0", -1, ""},
      // The faults found by hand, then one of each kind.
      {"http://x/a]b.grxml", 10, "holds ']' (U+005D) outside the host's IP address in brackets"},
      {"http://[x/a.grxml", 7, "opens '[' for an IP address in its host without closing it"},
      {"http://x/a#b#c", 12, "holds a second '#': a URI has at most one fragment"},
      {"http://x.exam]ple/base/", 13, "holds ']' (U+005D) outside the host's IP address"},
      {"http{://x].example/lex.pls", 4, "holds '{' (U+007B), which a URI holds only escaped, as %7B"},
      {"a b", 1, "holds U+0020, which a URI holds only escaped, as %20"},
      {"http://x/a\tb", 10, "holds U+0009, which a URI holds only escaped, as %09"},
      {"x/a\\b", 3, "holds '\\' (U+005C), which a URI holds only escaped, as %5C"},
      {"x/\"y\"", 2, "holds '\"' (U+0022), which a URI holds only escaped, as %22"},
      {"x/\xc2\x85", 2, "holds U+0085, which a URI holds only escaped, as %C2%85"},
      {"a%2", 1, "holds a '%' that is not followed by two hexadecimal digits"},
      {"a%g0", 1, "holds a '%' that is not followed by two hexadecimal digits"},
      {"1http://x/", 0, "holds '1' (U+0031) in what is before ':', its scheme, which starts with a letter"},
      {":x", 0, "starts with ':'"},
      {"a/b?c[d]", 5, "holds '[' (U+005B) outside the host's IP address"},
      {"x[1]/a", 1, "holds '[' (U+005B) outside"},
      {"http://a@b@c/", 10, "holds a second '@' in its authority"},
      {"http://u[s@x/", 8, "holds '[' (U+005B) outside"},
      {"http://x:8a/", 10, "holds 'a' (U+0061) in its port, which is digits only"},
      {"http://x:80:81/", 11, "holds ':' (U+003A) in its port"},
      {"http://[::1]x/", 12, "holds 'x' (U+0078) after the IP address of its host"},
      {"http://[::1::2]/", 7, "has a host in brackets that is no IPv6 address"},
      {"http://[1:2:3:4:5:6:7]/", 7, "has a host in brackets that is no IPv6 address"},
      {"http://[::256.0.0.1]/", 7, "has a host in brackets that is no IPv6 address"},
      {"http://[12345::]/", 7, "has a host in brackets that is no IPv6 address"},
      {"http://[v.x]/", 7, "has a host in brackets that is no IPv6 address"},
      {"x#\xee\x80\x80", 2, "holds '\xee\x80\x80' (U+E000), a character for private use, outside its query"},
      // An empty port, which readers of the XML form refuse.
      {"http://x:/a", 8, "has a ':' after its host with no port after it"},
      {"//u@[::1]:", 9, "has a ':' after its host with no port after it"},
      // Characters that reorder or hide what is shown, wherever they stand;
      // their neighbours convert.
      {"\xe2\x80\x8e" "a", 0, "holds U+200E, a bidirectional or invisible formatting character, which a URI holds "
                             "only escaped, as %E2%80%8E"},
      {"http://caf\xc3\xa9\xe2\x80\x8f.example/", 11, "holds U+200F, a bidirectional or invisible formatting "
                                                     "character, which a URI holds only escaped, as %E2%80%8F"},
      {"http://x/\xe2\x80\xaa", 9, "holds U+202A, a bidirectional"},
      {"http://x/\xe2\x80\xae" "lmxrg.a", 9, "holds U+202E, a bidirectional"},
      {"a?q=\xe2\x81\xa6" "x", 4, "holds U+2066, a bidirectional"},
      {"a#x\xe2\x81\xa9", 3, "holds U+2069, a bidirectional"},
      {"a/\xef\xbb\xbf" "b", 2, "holds U+FEFF, a bidirectional or invisible formatting character, which a URI holds "
                              "only escaped, as %EF%BB%BF"},
      // A hyphen shows; a narrow no-break space does not, and is refused
      // as a blank is.
      {"a\xe2\x80\x90" "b\xe2\x80\xaf" "c", 3, "holds U+202F, which a URI holds only escaped, as %E2%80%AF"},
      {"a\xe2\x80\x90" "b", -1, ""},
      {"a\xd8\x9c" "b", 1, "holds U+061C, a bidirectional or invisible formatting character, which a URI holds only "
                          "escaped, as %D8%9C"},
      // Ports are 16-bit, leading zeros counting for nothing; a larger one
      // is refused at its first digit, however long.
      {"http://x:65535/a", -1, ""},
      {"http://x:0000065535/a", -1, ""},
      {"//[::1]:080", -1, ""},
      {"http://x:65536/a", 9, "has a port above 65535, the highest a port can be"},
      {"http://x:2147483648/", 9, "has a port above 65535"},
      {"http://x:000002147483648/", 9, "has a port above 65535"},
      {"//[::1]:18446744073709551616123", 8, "has a port above 65535"},
      // Characters for private use belong to the query alone: not to the
      // host nor to the user part, of any plane.
      {"http://x/a?q=\xee\x80\x80\xf3\xb0\x80\x80", -1, ""},
      {"http://\xee\x80\x80/a", 7, "holds '\xee\x80\x80' (U+E000), a character for private use, outside its query "
                                  "(write it as %EE%80%80)"},
      {"http://u\xf3\xb0\x80\x80@x/", 8, "holds '\xf3\xb0\x80\x80' (U+F0000), a character for private use"},
      {"//x\xf4\x8f\xbf\xbd:1/", 3, "holds '\xf4\x8f\xbf\xbd' (U+10FFFD), a character for private use"},
  };
  for (const Place& place : places) {
    for (const Case& c : cases) {
      const std::string what = std::string(place.what) + " <" + c.uri + ">";
      const std::string result =
          converted(QByteArray(place.before) + "<" + QByteArray(c.uri) + ">" + QByteArray(place.after));
      if (c.fault < 0) {
        ASSERT_EQ(result.rfind("exit", 0), std::string::npos) << what << ": " << result;
        pugi::xml_document doc;
        const QByteArray xml = readBytes(path("ABNFOutput.grxml"));
        ASSERT_TRUE(doc.load_buffer(xml.constData(), static_cast<size_t>(xml.size())));
        EXPECT_STREQ(doc.select_node(place.xpath).attribute().value(), c.uri) << what;
        continue;
      }
      // Columns count characters: the text before each place's '<' is
      // ASCII, and a case's fault is the index of a character.
      const int column = int(std::strlen(place.before)) - int(std::strlen("#ABNF 1.0;\n")) + 2 + c.fault;
      const std::string expected = "exit 1: ABNFTemp.abnf: line 2, column " + std::to_string(column) + ": " +
                                   place.what + " " + c.reason;
      EXPECT_EQ(result.substr(0, expected.size()), expected) << what;
      EXPECT_EQ(result.find('\n'), result.size() - 1) << what << ": one line";
    }
  }
}

// Probabilities of 1 and below are written as they were spelled.
TEST_F(ConverterTest, ProbabilitiesUpToOneConvertAsWritten) {
  for (const char* probability : {"1", "1.", "1.0000000000", "01.0", "0.9999999999999999999", ".5", "0", "00.25"}) {
    const std::string grammar = std::string("#ABNF 1.0;\n$a = a<1-2 /") + probability + "/>;\n";
    const std::string expected =
        std::string("<?xml version=\"1.0\"?><grammar xmlns=\"http://www.w3.org/2001/06/grammar\" version=\"1.0\">"
                    "<rule id=\"a\" scope=\"private\"><item repeat=\"1-2\" repeat-prob=\"") +
        probability + "\">a</item></rule></grammar>";
    EXPECT_EQ(converted(QByteArray::fromStdString(grammar)),
              canonicalXml(QByteArray::fromStdString(expected), "expected"))
        << probability;
  }
}

// Every "@example" of a documentation comment is an example of the rule
// after it, several on one line too; a marker run into a word is none.
TEST_F(ConverterTest, ExamplesRunToTheNextMarkerOrTheLineEnd) {
  const char* grammar = "#ABNF 1.0;\n/** @example one  two @example three @examples\n * @example four\n */\n$a = x;\n";
  const char* expected = "<?xml version=\"1.0\"?><grammar xmlns=\"http://www.w3.org/2001/06/grammar\" version=\"1.0\">"
                         "<rule id=\"a\" scope=\"private\"><example>one two</example><example>three</example>"
                         "<example>four</example>x</rule></grammar>";
  EXPECT_EQ(converted(grammar), canonicalXml(expected, "expected"));
}

// Examples are written as elements, so they count toward the bound of
// expansions: ten of them and a rule of 3,999,990 tags (which alone fits,
// at 3,999,995) pass it at the 3,999,986th tag.
TEST_F(ConverterTest, ExamplesCountTowardTheBoundOfExpansions) {
  const QByteArray grammar = "#ABNF 1.0;\n/**" + QByteArray(" @example a").repeated(10) + " */\n$a = x" +
                             QByteArray("{}").repeated(3999990) + ";\n";
  const std::string report = converted(grammar);
  EXPECT_EQ(report.rfind("exit 1: ABNFTemp.abnf: line 3, column 7999977: the grammar holds more than 4000000", 0), 0u)
      << report.substr(0, 200);
}

// Indentation grows two blanks a level for twelve levels and then stays,
// so deep nesting around many small expansions writes an output of the
// grammar's order of size; the nesting itself is kept.
TEST_F(ConverterTest, IndentationStopsGrowingPastTwelveLevels) {
  const QByteArray tags = QByteArray("{}").repeated(1000);
  writeBytes(path("deep.abnf"), "#ABNF 1.0;\n$a = x " + QByteArray(250, '(') + tags + QByteArray(250, ')') + ";\n");
  ASSERT_EQ(runConverter({path("deep.abnf"), path("deep.grxml")}), 0);
  const QByteArray xml = readBytes(path("deep.grxml"));
  qsizetype widest = 0;
  for (const QByteArray& line : xml.split('\n')) {
    qsizetype blanks = 0;
    while (blanks < line.size() && line[blanks] == ' ') ++blanks;
    widest = std::max(widest, blanks);
  }
  EXPECT_EQ(widest, 24);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_buffer(xml.constData(), static_cast<size_t>(xml.size())));
  int depth = 0;
  for (pugi::xml_node node = doc.first_child(); node; node = node.last_child())
    if (node.type() == pugi::node_element) ++depth;
  EXPECT_EQ(depth, 253);  // grammar, rule, 250 items, tag
}

// Names the XML form holds convert as they stand, letters past ASCII too.
TEST_F(ConverterTest, NamesTheXmlFormHoldsConvert) {
  const char* grammar = "#ABNF 1.0;\nroot $caf\xc3\xa9;\nmeta 'dc.creator:x-1' is 'me';\n"
                        "http-equiv \"Content-Type\" is 'text/plain';\n"
                        "public $caf\xc3\xa9 = oui!fr | $_st\xc3\xa4" "dte!de;\n$_st\xc3\xa4" "dte = Bern;\n";
  const std::string expected =
      "<?xml version=\"1.0\"?><grammar xmlns=\"http://www.w3.org/2001/06/grammar\" version=\"1.0\" "
      "root=\"caf\xc3\xa9\"><meta name=\"dc.creator:x-1\" content=\"me\"/>"
      "<meta http-equiv=\"Content-Type\" content=\"text/plain\"/>"
      "<rule id=\"caf\xc3\xa9\" scope=\"public\"><one-of><item><token xml:lang=\"fr\">oui</token></item>"
      "<item><item xml:lang=\"de\"><ruleref uri=\"#_st\xc3\xa4" "dte\"/></item></item></one-of></rule>"
      "<rule id=\"_st\xc3\xa4" "dte\" scope=\"private\">Bern</rule></grammar>";
  EXPECT_EQ(converted(grammar), canonicalXml(QByteArray::fromStdString(expected), "expected"));
}

// Each "[...]<2>" writes two XML levels (the repeat's item and the optional
// item). The grammar and rule elements take two, so 127 such levels reach
// the 256 that XML readers accept and one more is refused at its '['.
TEST_F(ConverterTest, NestingIsBoundByTheXmlLevelsWritten) {
  auto nested = [](int levels) {
    return "#ABNF 1.0;\n$a = " + QByteArray(levels, '[') + "x" + QByteArray(levels, ']').replace("]", "]<2>") + ";\n";
  };
  writeBytes(path("ok.abnf"), nested(127));
  ASSERT_EQ(runConverter({path("ok.abnf"), path("ok.grxml")}), 0);
  pugi::xml_document doc;
  const QByteArray xml = readBytes(path("ok.grxml"));
  ASSERT_TRUE(doc.load_buffer(xml.constData(), static_cast<size_t>(xml.size())));
  int depth = 0;
  for (pugi::xml_node node = doc.first_child(); node; node = node.last_child())
    if (node.type() == pugi::node_element) ++depth;
  EXPECT_EQ(depth, 256);

  const std::string report = converted(nested(128));
  EXPECT_EQ(report.rfind("exit 1: ABNFTemp.abnf: line 2, column 133: the expansion is nested more than 256 levels", 0),
            0u)
      << report;
}

TEST_F(ConverterTest, DeepNestingIsRefusedRatherThanExhaustingTheStack) {
  const QString input = path("deep.abnf");
  writeBytes(input, "#ABNF 1.0;\n$a = " + QByteArray(100000, '(') + "x" + QByteArray(100000, ')') + ";\n");
  EXPECT_EQ(runConverter({input, path("deep.grxml")}), 1);
  EXPECT_TRUE(QString::fromUtf8(readBytes(path("deep.err"))).contains("nested more than"));
}

// Paths that would overwrite the grammar, lose the run's own result or
// lead nowhere are refused with a message and no file touched.
TEST_F(ConverterTest, PathsThatWouldLoseAFileAreRefused) {
  const QByteArray grammar = "#ABNF 1.0;\n$a = yes;\n";
  writeBytes(path("g.abnf"), grammar);
  writeBytes(path("r.err"), grammar);
  ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
  ASSERT_TRUE(QFile::link(path("g.abnf"), path("link.abnf")));
  auto snapshot = [&] {
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
      files[name] = readBytes(path(name));
    return files;
  };
  const auto before = snapshot();

  struct Case {
    QStringList arguments;  // %1 is the folder
    const char* message;
  } cases[] = {
      {{"g.abnf", "g.abnf"}, "is the grammar itself"},
      {{"./g.abnf", "g.abnf"}, "is the grammar itself"},
      {{"g.abnf", "sub/../g.abnf"}, "is the grammar itself"},
      {{"%1/g.abnf", "g.abnf"}, "is the grammar itself"},
      {{"g.abnf", "link.abnf"}, "is the grammar itself"},
      {{"g.abnf", "out.err"}, "has the name of its own error report"},
      {{"r.err", "r.grxml"}, "the error report beside the output, r.err, is the grammar itself"},
      {{"g.abnf", "missing/out.grxml"}, "the output folder missing does not exist"},
      // A folder that cannot be looked at is not said to be missing: a
      // name past the longest a folder takes, a path past the longest the
      // system takes.
      {{"g.abnf", QString(256, 'd') + "/out.grxml"}, "cannot be reached: File name too long"},
      {{"g.abnf", QString("d/").repeated(2100) + "out.grxml"}, "cannot be reached: File name too long"},
      {{"g.abnf", "sub"}, "is a folder"},
      // An empty argument names nothing, not the current folder.
      {{"g.abnf", ""}, "abnf2xml: no output was named: the output's path is empty\n"},
      {{"", "out.grxml"}, "abnf2xml: no grammar was named: the input's path is empty\n"},
      {{"", ""}, "abnf2xml: no grammar was named"},
  };
  for (const Case& c : cases) {
    QStringList arguments;
    for (const QString& argument : c.arguments) arguments << QString(argument).replace("%1", dir_.path());
    QProcess process;
    process.setWorkingDirectory(dir_.path());
    process.start(kProgram, arguments);
    ASSERT_TRUE(waitForConverter(process));
    const QString told = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 2) << arguments.join(' ').toStdString();
    EXPECT_TRUE(told.contains(c.message)) << told.toStdString() << " expected " << c.message;
    EXPECT_EQ(snapshot(), before) << arguments.join(' ').toStdString();
  }
  // Paths that only look alike still convert.
  EXPECT_EQ(runConverter({path("g.abnf"), path("sub/../g.grxml")}), 0);
  EXPECT_TRUE(QFile::exists(path("g.grxml")));
}

TEST_F(ConverterTest, AMissingInputOrWrongArgumentsFailWithoutOutput) {
  EXPECT_EQ(runConverter({path("missing.abnf"), path("out.grxml")}), 2);
  EXPECT_FALSE(QFile::exists(path("out.grxml")));
  EXPECT_TRUE(QString::fromUtf8(readBytes(path("out.err"))).startsWith("missing.abnf: cannot read the grammar"));
  EXPECT_EQ(runConverter({path("only-one.abnf")}), 2);
}

// --- Characters that do not show -------------------------------------------------------

// Every code point a grammar may hold past ASCII, in one language code that
// the report quotes whole: each one Unicode says does not show is named by
// its code point and every other stands as itself. Without the character
// database only Qt's categories are known, so only they are checked, and
// only that they are named.
TEST_F(ConverterTest, ReportsNameExactlyWhatUnicodeSaysDoesNotShowByCodePoint) {
  const NotShownInUnicode& unicode = NotShownInUnicode::get();
  std::u32string all;
  for (char32_t c = 0x7F; c <= 0x10FFFF; ++c)
    if (!(c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFE && c != 0xFFFF) all += c;
  const QByteArray grammar =
      "#ABNF 1.0;\nlanguage x" + QString::fromUcs4(all.data(), qsizetype(all.size())).toUtf8() + ";\n";
  const std::string report = converted(grammar);
  const std::string head =
      "exit 1: ABNFTemp.abnf: line 2, column 10: expected a language code such as en-US, found 'x";
  ASSERT_EQ(report.substr(0, head.size()), head) << report.substr(0, 200);
  std::string wrong;
  int named = 0;
  size_t at = head.size();
  for (const char32_t c : all) {
    const std::string code = QStringLiteral("<U+%1>").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper().toStdString();
    const std::string itself = QString::fromUcs4(&c, 1).toStdString();
    bool escaped = false;
    if (report.compare(at, code.size(), code) == 0) {
      escaped = true;
      at += code.size();
    } else if (report.compare(at, itself.size(), itself) == 0) {
      at += itself.size();
    } else {
      wrong += "the report is garbled at " + code;
      break;
    }
    named += escaped;
    const bool expected = unicode.contains(c);
    if (escaped != expected && (unicode.fromDatabase() || expected) && wrong.size() < 400)
      wrong += code + (expected ? " shown " : " named ");
  }
  EXPECT_EQ(wrong, "") << unicode.version().toStdString();
  EXPECT_EQ(report.substr(at), "'\n");
  // The database's count of them past ASCII, as a sanity check that it was
  // read at all: Unicode 15.0 has 4,435.
  if (unicode.fromDatabase()) EXPECT_GT(named, 4000);
}

// Characters of every kind that does not show, at the edges of their
// ranges, and neighbours that show, in each place a grammar's text reaches
// a report or the output.
struct Character {
  char32_t c;
  bool shows;
};

const Character kCharacters[] = {
    // Joiners, the combining grapheme joiner, the Hangul and halfwidth
    // fillers, the Braille blank, variation selectors of both planes, the
    // Mongolian free variation selectors, the Khmer inherent vowels, the
    // musical format characters, the hieroglyph format controls, the
    // shorthand format controls, the Syriac abbreviation mark, the object
    // replacement character.
    {0x200C, false}, {0x200D, false}, {0x034F, false}, {0x115F, false}, {0x1160, false}, {0x3164, false},
    {0xFFA0, false}, {0x2800, false}, {0xFE00, false}, {0xFE0F, false}, {0xE0100, false}, {0xE01EF, false},
    {0x180B, false}, {0x180F, false}, {0x17B4, false}, {0x17B5, false}, {0x1D173, false}, {0x1D17A, false},
    {0x13430, false}, {0x1343F, false}, {0x1BCA0, false}, {0x1BCA3, false}, {0x070F, false}, {0xFFFC, false},
    // The blanks and the invisible characters of the last round.
    {0x00A0, false}, {0x1680, false}, {0x2000, false}, {0x200A, false}, {0x200B, false}, {0x2028, false},
    {0x2029, false}, {0x202F, false}, {0x205F, false}, {0x3000, false}, {0x00AD, false}, {0x180E, false},
    {0x2060, false}, {0x2064, false}, {0x206A, false}, {0x206F, false},
    // Format characters that draw a sign, the code points kept for more
    // default ignorables, the first and last of plane 14's.
    {0x0600, false}, {0x06DD, false}, {0x110BD, false}, {0xFFF0, false}, {0xE0000, false}, {0xE0FFF, false},
    // Their neighbours, which show.
    {0x0350, true}, {0x1161, true}, {0x3165, true}, {0xFFA1, true}, {0x2801, true}, {0xFE10, true},
    {0x180A, true}, {0x17B6, true}, {0x1D172, true}, {0x1D17B, true}, {0x13440, true}, {0x1BC9F, true},
    {0x0710, true}, {0x2010, true}, {0x0606, true}, {0xE1000, true},
};

QString codePoint(char32_t c) { return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper(); }

// The character's UTF-8 as %HH escapes.
QString percentEscaped(char32_t c) {
  QString out;
  for (const char byte : QString::fromUcs4(&c, 1).toUtf8())
    out += QStringLiteral("%%1").arg(uint(static_cast<unsigned char>(byte)), 2, 16, QLatin1Char('0')).toUpper();
  return out;
}

// The character table agrees with Unicode, so a case cannot pass for the
// wrong reason.
TEST(CharacterTable, AgreesWithUnicode) {
  if (!NotShownInUnicode::get().fromDatabase()) GTEST_SKIP() << "no Unicode character database installed";
  for (const Character& each : kCharacters)
    EXPECT_EQ(NotShownInUnicode::get().contains(each.c), !each.shows) << codePoint(each.c).toStdString();
}

// Text a report quotes (a language, a token found where a key belongs)
// names what does not show by its code point and shows everything else.
TEST_F(ConverterTest, QuotedTextNamesWhatDoesNotShow) {
  struct Place {
    const char* grammar;  // %1 is the character
    const char* report;   // %1 is the character as the report shows it
  } places[] = {
      {"#ABNF 1.0;\nlanguage en%1US;\n", "line 2, column 10: expected a language code such as en-US, found 'en%1US'"},
      {"#ABNF 1.0;\n$a = oui!fr%1CA;\n", "line 2, column 10: expected a language code such as en-US after '!', "
                                         "found 'fr%1CA'"},
      {"#ABNF 1.0;\nmode dtmf;\n$k = 1%1;\n",
       "line 3, column 6: a token of a DTMF grammar must be one key (0-9, *, #, A-D, star, pound), found '1%1'"},
  };
  for (const Character& each : kCharacters) {
    const QString itself = QString::fromUcs4(&each.c, 1);
    const QString shown = each.shows ? itself : "<" + codePoint(each.c) + ">";
    for (const Place& place : places) {
      const QString grammar = QString::fromUtf8(place.grammar).arg(itself);
      const QString report = QString::fromStdString(converted(grammar.toUtf8()));
      const QString expected = "exit 1: ABNFTemp.abnf: " + QString::fromUtf8(place.report).arg(shown) + "\n";
      EXPECT_EQ(report.toStdString(), expected.toStdString());
      EXPECT_EQ(hiddenCharacters(report), "") << report.toStdString();
    }
  }
}

// A media type and a URI refuse what does not show as they refuse a blank,
// in each place a grammar holds one and wherever in a URI it stands (the
// host, the path, the query, the fragment); the neighbours convert as
// written.
TEST_F(ConverterTest, MediaTypesAndUrisRefuseWhatDoesNotShow) {
  struct Place {
    const char* grammar;  // %1 is the character
    int column;           // of the character
    const char* refusal;  // %1 its code point, %2 its %HH escapes
    const char* xpath;    // where the output holds the text when it converts
    const char* value;    // what it holds there, %1 the character
  } places[] = {
      {"#ABNF 1.0;\nlexicon <x.pls>~<text/x%1y>;\n$a = x;\n", 24, "the media type holds %1, which no media type holds",
       "/grammar/lexicon/@type", "text/x%1y"},
      {"#ABNF 1.0;\n$a = $<x.grxml>~<text/x%1y>;\n", 24, "the media type holds %1, which no media type holds",
       "/grammar/rule/ruleref/@type", "text/x%1y"},
      {"#ABNF 1.0;\nbase <http://a%1b/>;\n$a = x;\n", 15,
       "the base URI holds %1, which a URI holds only escaped, as %2", "/grammar/@xml:base", "http://a%1b/"},
      {"#ABNF 1.0;\n$a = $<http://h/a%1b>;\n", 18, "the grammar URI holds %1, which a URI holds only escaped, as %2",
       "/grammar/rule/ruleref/@uri", "http://h/a%1b"},
      {"#ABNF 1.0;\nlexicon <x.pls?q=%1>;\n$a = x;\n", 18,
       "the lexicon URI holds %1, which a URI holds only escaped, as %2", "/grammar/lexicon/@uri", "x.pls?q=%1"},
      {"#ABNF 1.0;\ntag-format <a#%1>;\n$a = x;\n", 15,
       "the tag format holds %1, which a URI holds only escaped, as %2", "/grammar/@tag-format", "a#%1"},
  };
  for (const Character& each : kCharacters) {
    const QString itself = QString::fromUcs4(&each.c, 1);
    for (const Place& place : places) {
      const QString grammar = QString::fromUtf8(place.grammar).arg(itself);
      const std::string result = converted(grammar.toUtf8());
      const std::string what = codePoint(each.c).toStdString() + " in " + place.xpath;
      if (!each.shows) {
        const QString refusal =
            QString::fromUtf8(place.refusal).replace("%1", codePoint(each.c)).replace("%2", percentEscaped(each.c));
        const QString expected =
            QStringLiteral("exit 1: ABNFTemp.abnf: line 2, column %1: ").arg(place.column) + refusal + "\n";
        EXPECT_EQ(result, expected.toStdString()) << what;
        continue;
      }
      ASSERT_EQ(result.rfind("exit", 0), std::string::npos) << what << ": " << result;
      pugi::xml_document doc;
      const QByteArray xml = readBytes(path("ABNFOutput.grxml"));
      ASSERT_TRUE(doc.load_buffer(xml.constData(), static_cast<size_t>(xml.size()))) << what;
      EXPECT_EQ(QString::fromUtf8(doc.select_node(place.xpath).attribute().value()),
                QString::fromUtf8(place.value).arg(itself))
          << what;
    }
  }
}

// A rule name is an XML name, and three characters that do not show are XML
// name characters: U+06DD and the Hangul fillers U+115F and U+1160. The
// converter writes a rule's name into the URI of each reference to it
// (uri="#name"), where such a character is refused in a URI the grammar
// gives, and a reader would take the name for another; so a rule name
// holding one is refused wherever the name stands, at its '$', and nothing
// is written.
TEST_F(ConverterTest, RuleNamesRefuseTheXmlNameCharactersThatDoNotShow) {
  struct Place {
    const char* name;
    const char* before;  // the grammar up to the '$'
    const char* after;
    int line, column;
  } places[] = {
      {"definition", "#ABNF 1.0;\n", " = x;\n", 2, 1},
      {"public_definition", "#ABNF 1.0;\npublic ", " = x;\n", 2, 8},
      {"reference", "#ABNF 1.0;\n$a = x;\n$b = yes ", ";\n", 3, 10},
      {"root", "#ABNF 1.0;\nroot ", ";\n$a = x;\n", 2, 6},
  };
  for (const char* hidden : {"\xdb\x9d", "\xe1\x85\x9f", "\xe1\x85\xa0"}) {
    const QString code = QStringLiteral("U+%1").arg(QString::fromUtf8(hidden).toUcs4().front(), 4, 16, QLatin1Char('0')).toUpper();
    // Inside a name, at its end, and as the whole name (the fillers are
    // letters, so they may start one).
    for (const std::string& name : {std::string("a") + hidden + "b", std::string("a") + hidden, std::string(hidden)}) {
      if (name == hidden && std::string(hidden) == "\xdb\x9d") continue;  // no letter: refused as a start
      for (const Place& place : places) {
        const std::string what = code.toStdString() + " in $" + name + ", " + place.name;
        const std::string shown = QString::fromStdString(name).replace(QString::fromUtf8(hidden), "<" + code + ">").toStdString();
        const std::string expected = "exit 1: ABNFTemp.abnf: line " + std::to_string(place.line) + ", column " +
                                     std::to_string(place.column) + ": the rule name $" + shown + " holds " +
                                     code.toStdString() + ", a character that does not show";
        const std::string result = converted(QByteArray(place.before) + "$" + QByteArray::fromStdString(name) + place.after);
        EXPECT_EQ(result.rfind(expected, 0), 0u) << what << ": " << result;
        EXPECT_FALSE(QFile::exists(path("ABNFOutput.grxml"))) << what;
      }
    }
  }
}

// Repeat counts are written as spelled; leading zeros count for nothing
// against the bound of nine digits, in either count.
TEST_F(ConverterTest, RepeatCountsWithLeadingZerosConvertAsWritten) {
  for (const char* repeat : {"0000000001", "01-0002", "0000000000999999999", "000-0000000000000000001", "999999999-",
                             "0000000000000000000000000-", "00", "1-01"}) {
    const std::string grammar = std::string("#ABNF 1.0;\n$a = a<") + repeat + ">;\n";
    const std::string expected =
        std::string("<?xml version=\"1.0\"?><grammar xmlns=\"http://www.w3.org/2001/06/grammar\" version=\"1.0\">"
                    "<rule id=\"a\" scope=\"private\"><item repeat=\"") +
        repeat + "\">a</item></rule></grammar>";
    EXPECT_EQ(converted(QByteArray::fromStdString(grammar)), canonicalXml(QByteArray::fromStdString(expected), "expected"))
        << repeat;
  }
}

}  // namespace
