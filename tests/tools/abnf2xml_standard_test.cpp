// The grammar standard's own examples: each ABNF snippet its sections print,
// made a whole grammar, beside the XML form it prints for it. Compared as
// XML (elements, attributes, folded text), not as text.
#include "abnf2xml_run.h"

#include <gtest/gtest.h>

namespace {

using namespace abnf2xml_test;

// One example from the standard; the instantiation below turns its name into the test's name, so
// each name must be unique and hold only letters, digits and underscores, as GoogleTest requires
// of parameter names.
struct Example {
  const char* name;
  // The whole grammar, header line included, written byte for byte to the temporary file; in
  // language_attachments the grammar carries a single byte where the expected XML carries two,
  // because its header names ISO-8859-1 while the expected XML declares no encoding and is read as
  // UTF-8.
  const char* abnf;
  const char* xml;  // the grammar element's content; its attributes apart
  // Pasted as raw text into the grammar start tag after version="1.0" and a space, so it must be
  // well-formed attribute text; the empty default only leaves a blank before the closing bracket,
  // and the order given here does not matter because dump() sorts attributes by name.
  const char* grammarAttributes = "";
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter
// of a failing case, so a failure shows only the example's name, not the whole struct.
void PrintTo(const Example& e, std::ostream* os) { *os << e.name; }

// Wraps the expected content in the grammar element with the standard's namespace and version, so
// the comparison also covers the root element's attributes; for "scopes" the start tag ends in
// version="1.0" root="town">.
std::string document(const Example& e) {
  return std::string("<?xml version=\"1.0\"?><grammar xmlns=\"http://www.w3.org/2001/06/grammar\" version=\"1.0\" ") +
         e.grammarAttributes + ">" + e.xml + "</grammar>";
}

// Both sides go through dump(), which folds runs of blanks, trims text and drops blank-only text
// between elements, so layout never decides a case: the quoted "  New\n      York " matches
// <token>New York</token>, and "close   the door" matches <example>close the door</example>. Rules
// are listed in the order the grammar declares them, since dump() keeps children in document
// order.
const Example kExamples[] = {
    {"tokens",
     "#ABNF 1.0 UTF-8;\n"
     "$t = hello | 1 | Ms. | \"San Francisco\" | \"  New\n      York \" | \"yes\";\n",
     "<rule id=\"t\" scope=\"private\"><one-of><item>hello</item><item>1</item><item>Ms.</item>"
     "<item><token>San Francisco</token></item><item><token>New York</token></item><item>yes</item></one-of></rule>"},
    {"rule_references",
     "#ABNF 1.0;\n"
     "$city = Boston;\n"
     "$refs = $city | $<http://grammar.example.com/world-cities.grxml#canada>\n"
     "      | $<http://grammar.example.com/numbers.gram>~<application/srgs>\n"
     "      | $<http://grammar.example.com/names.grxml#first>~<application/srgs+xml>;\n"
     "$specials = $NULL | $VOID | $GARBAGE;\n",
     "<rule id=\"city\" scope=\"private\">Boston</rule>"
     "<rule id=\"refs\" scope=\"private\"><one-of><item><ruleref uri=\"#city\"/></item>"
     "<item><ruleref uri=\"http://grammar.example.com/world-cities.grxml#canada\"/></item>"
     "<item><ruleref uri=\"http://grammar.example.com/numbers.gram\" type=\"application/srgs\"/></item>"
     "<item><ruleref uri=\"http://grammar.example.com/names.grxml#first\" type=\"application/srgs+xml\"/></item>"
     "</one-of></rule>"
     "<rule id=\"specials\" scope=\"private\"><one-of><item><ruleref special=\"NULL\"/></item>"
     "<item><ruleref special=\"VOID\"/></item><item><ruleref special=\"GARBAGE\"/></item></one-of></rule>"},
    {"sequences",
     "#ABNF 1.0;\n"
     "$action = open | close;\n$object = window | door;\n$color = red | blue;\n"
     "$test = this is a test;\n$do = $action $object;\n$says = the $object is $color;\n",
     "<rule id=\"action\" scope=\"private\"><one-of><item>open</item><item>close</item></one-of></rule>"
     "<rule id=\"object\" scope=\"private\"><one-of><item>window</item><item>door</item></one-of></rule>"
     "<rule id=\"color\" scope=\"private\"><one-of><item>red</item><item>blue</item></one-of></rule>"
     "<rule id=\"test\" scope=\"private\">this is a test</rule>"
     "<rule id=\"do\" scope=\"private\"><ruleref uri=\"#action\"/><ruleref uri=\"#object\"/></rule>"
     "<rule id=\"says\" scope=\"private\">the <ruleref uri=\"#object\"/> is <ruleref uri=\"#color\"/></rule>"},
    {"alternatives_and_weights",
     "#ABNF 1.0;\n"
     "$otherNames = Kim;\n"
     "$names = Michael | Yuriko | Mary | Duke | $otherNames;\n"
     "$size = /10/ small | /2/ medium | large;\n"
     "$food = /3.1415/ pie | /1.414/ \"root beer\" | /.25/ cola;\n",
     "<rule id=\"otherNames\" scope=\"private\">Kim</rule>"
     "<rule id=\"names\" scope=\"private\"><one-of><item>Michael</item><item>Yuriko</item><item>Mary</item>"
     "<item>Duke</item><item><ruleref uri=\"#otherNames\"/></item></one-of></rule>"
     "<rule id=\"size\" scope=\"private\"><one-of><item weight=\"10\">small</item><item weight=\"2\">medium</item>"
     "<item>large</item></one-of></rule>"
     "<rule id=\"food\" scope=\"private\"><one-of><item weight=\"3.1415\">pie</item>"
     "<item weight=\"1.414\"><token>root beer</token></item><item weight=\".25\">cola</item></one-of></rule>"},
    {"repeats_and_probabilities",
     "#ABNF 1.0;\n"
     "$digit = 1 | 2;\n$topping = cheese | pepperoni;\n"
     "$r = very <0-1> [very] $digit <0-> $digit <1-> $digit <4-6> $digit <10-> $digit <7>;\n"
     "$pizza = [[very] big] pizza ([with | and] $topping) <0->;\n"
     "$p = $digit <0-1 /0.6/> please <1-3 /.8/>;\n",
     "<rule id=\"digit\" scope=\"private\"><one-of><item>1</item><item>2</item></one-of></rule>"
     "<rule id=\"topping\" scope=\"private\"><one-of><item>cheese</item><item>pepperoni</item></one-of></rule>"
     "<rule id=\"r\" scope=\"private\"><item repeat=\"0-1\">very</item><item repeat=\"0-1\">very</item>"
     "<item repeat=\"0-\"><ruleref uri=\"#digit\"/></item><item repeat=\"1-\"><ruleref uri=\"#digit\"/></item>"
     "<item repeat=\"4-6\"><ruleref uri=\"#digit\"/></item><item repeat=\"10-\"><ruleref uri=\"#digit\"/></item>"
     "<item repeat=\"7\"><ruleref uri=\"#digit\"/></item></rule>"
     "<rule id=\"pizza\" scope=\"private\"><item repeat=\"0-1\"><item repeat=\"0-1\">very</item> big</item> pizza "
     "<item repeat=\"0-\"><item repeat=\"0-1\"><one-of><item>with</item><item>and</item></one-of></item>"
     "<ruleref uri=\"#topping\"/></item></rule>"
     "<rule id=\"p\" scope=\"private\"><item repeat=\"0-1\" repeat-prob=\"0.6\"><ruleref uri=\"#digit\"/></item>"
     "<item repeat=\"1-3\" repeat-prob=\".8\">please</item></rule>"},
    {"tags",
     "#ABNF 1.0;\ntag-format <semantics/1.0>;\n"
     "$city = Boston {city=\"BOS\";} | \"New York\" {!{ city={name:\"NYC\"}; }!} | {first} Madrid;\n",
     "<rule id=\"city\" scope=\"private\"><one-of><item>Boston<tag>city=\"BOS\";</tag></item>"
     "<item><token>New York</token><tag> city={name:\"NYC\"}; </tag></item>"
     "<item><tag>first</tag>Madrid</item></one-of></rule>",
     "tag-format=\"semantics/1.0\""},
    {"language_attachments",
     "#ABNF 1.0 ISO-8859-1;\nlanguage en-US;\n"
     "$yes = yes | oui!fr-CA | ja!de-DE;\n"
     "$people1 = (Michel Tremblay | Andr\xe9 Roy)!fr-CA;\n"
     "$people2 = \"Michel Tremblay\"!fr-CA | [Andr\xe9]!fr-CA Roy;\n"
     "$people3 = $people1!fr-CA | $<people.grxml#main>!en-GB | $NULL!en;\n",
     "<rule id=\"yes\" scope=\"private\"><one-of><item>yes</item><item><token xml:lang=\"fr-CA\">oui</token></item>"
     "<item><token xml:lang=\"de-DE\">ja</token></item></one-of></rule>"
     "<rule id=\"people1\" scope=\"private\"><one-of xml:lang=\"fr-CA\"><item>Michel Tremblay</item>"
     "<item>Andr\xc3\xa9 Roy</item></one-of></rule>"
     "<rule id=\"people2\" scope=\"private\"><one-of><item><token xml:lang=\"fr-CA\">Michel Tremblay</token></item>"
     "<item><item repeat=\"0-1\" xml:lang=\"fr-CA\">Andr\xc3\xa9</item> Roy</item></one-of></rule>"
     "<rule id=\"people3\" scope=\"private\"><one-of>"
     "<item><item xml:lang=\"fr-CA\"><ruleref uri=\"#people1\"/></item></item>"
     "<item><item xml:lang=\"en-GB\"><ruleref uri=\"people.grxml#main\"/></item></item>"
     "<item><item xml:lang=\"en\"><ruleref special=\"NULL\"/></item></item></one-of></rule>",
     "xml:lang=\"en-US\""},
    {"scopes",
     "#ABNF 1.0;\nroot $town;\n"
     "public $town = Boston | Madrid;\nprivate $city = Paris;\n$street = Main;\n",
     "<rule id=\"town\" scope=\"public\"><one-of><item>Boston</item><item>Madrid</item></one-of></rule>"
     "<rule id=\"city\" scope=\"private\">Paris</rule><rule id=\"street\" scope=\"private\">Main</rule>",
     "root=\"town\""},
    {"example_phrases",
     "#ABNF 1.0;\n$action = open | close;\n$object = the window | the door;\n"
     "/**\n * A simple directive to execute an action.\n *\n * @example open the window\n"
     " * @example close   the door\n */\npublic $command = $action $object;\n"
     "/* @example not documentation */ $plain = x;\n",
     "<rule id=\"action\" scope=\"private\"><one-of><item>open</item><item>close</item></one-of></rule>"
     "<rule id=\"object\" scope=\"private\"><one-of><item>the window</item><item>the door</item></one-of></rule>"
     "<rule id=\"command\" scope=\"public\"><example>open the window</example><example>close the door</example>"
     "<ruleref uri=\"#action\"/><ruleref uri=\"#object\"/></rule>"
     "<rule id=\"plain\" scope=\"private\">x</rule>"},
    {"header_declarations",
     "#ABNF 1.0 ISO-8859-1;\n"
     "language en-US;\nmode voice;\nroot $city;\ntag-format <semantics/1.0>;\n"
     "base <http://www.example.com/base-file-path>;\n"
     "lexicon <http://www.example.com/lexicon.file>;\n"
     "lexicon <http://www.example.com/strange-city-names>~<application/pls+xml>;\n"
     "meta \"Author\" is \"Stephanie Williams\";\n"
     "meta 'Title' is 'The \"city\" grammar & <more>';\n"
     "http-equiv \"Date\" is 'Thu, 12 Dec 2000 23:27:21 GMT';\n"
     "{!{ var count = 0; }!};\n"
     "public $city = Boston | \"New York\";\n",
     "<lexicon uri=\"http://www.example.com/lexicon.file\"/>"
     "<lexicon uri=\"http://www.example.com/strange-city-names\" type=\"application/pls+xml\"/>"
     "<meta name=\"Author\" content=\"Stephanie Williams\"/>"
     "<meta name=\"Title\" content=\"The &quot;city&quot; grammar &amp; &lt;more&gt;\"/>"
     "<meta http-equiv=\"Date\" content=\"Thu, 12 Dec 2000 23:27:21 GMT\"/>"
     "<tag> var count = 0; </tag>"
     "<rule id=\"city\" scope=\"public\"><one-of><item>Boston</item><item><token>New York</token></item></one-of></rule>",
     "xml:lang=\"en-US\" mode=\"voice\" root=\"city\" tag-format=\"semantics/1.0\" "
     "xml:base=\"http://www.example.com/base-file-path\""},
    {"dtmf",
     "#ABNF 1.0 UTF-8;\nmode dtmf;\nroot $pin;\n"
     "$digit = 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9 | 0;\n"
     "public $pin = $digit <4> \"#\" | \"*\" 9 | A B C D;\n",
     "<rule id=\"digit\" scope=\"private\"><one-of><item>1</item><item>2</item><item>3</item><item>4</item>"
     "<item>5</item><item>6</item><item>7</item><item>8</item><item>9</item><item>0</item></one-of></rule>"
     "<rule id=\"pin\" scope=\"public\"><one-of><item><item repeat=\"4\"><ruleref uri=\"#digit\"/></item> #</item>"
     "<item>* 9</item><item>A B C D</item></one-of></rule>",
     "mode=\"dtmf\" root=\"pin\""},
    // "star" and "pound" name the keys '*' and '#' in a DTMF grammar, and
    // '#' may go unquoted; '*' may not (see the refused grammars).
    {"dtmf_key_names",
     "#ABNF 1.0;\nmode dtmf;\n$keys = star pound | 0 # | \"star\";\n",
     "<rule id=\"keys\" scope=\"private\"><one-of><item>star pound</item><item>0 #</item><item>star</item>"
     "</one-of></rule>",
     "mode=\"dtmf\""},
};

// Each parameter runs in its own ConverterTest fixture, so each example gets a fresh temporary
// folder and no ABNFTemp.abnf, ABNFOutput.grxml or ABNFOutput.err file is left over from another
// example.
class StandardExample : public ConverterTest, public ::testing::WithParamInterface<Example> {};

// Both sides are strings: a failed conversion becomes "exit N: " plus the error report, and
// unparsable XML becomes a message naming which side failed, so any such case shows up as a
// readable mismatch instead of a crash.
TEST_P(StandardExample, ConvertsToTheXmlFormPrintedBesideIt) {
  const Example& e = GetParam();
  const std::string expected = document(e);
  // The expected text is canonicalised under the label "the expected form", so a malformed example
  // in the table fails with that label in the diff rather than passing silently.
  EXPECT_EQ(converted(e.abnf), canonicalXml(QByteArray::fromStdString(expected), "the expected form"));
}

// The name generator gives tests such as
// Abnf2Xml/StandardExample.ConvertsToTheXmlFormPrintedBesideIt/tokens; two examples with the same
// name would stop GoogleTest from registering the suite.
INSTANTIATE_TEST_SUITE_P(Abnf2Xml, StandardExample, ::testing::ValuesIn(kExamples),
                         [](const auto& info) { return std::string(info.param.name); });

// A UTF-16 grammar, either byte order, with or without the encoding in its
// header, reads as the same grammar in UTF-8.
TEST_F(ConverterTest, Utf16GrammarsReadByTheirByteOrderMark) {
  // The rules hold a code point above U+FFFF, which UTF-16 writes as a surrogate pair; utf16()
  // emits each QChar, that is each 16-bit unit, so the pair comes out as two units in the chosen
  // byte order. A quoted token with non-ASCII letters is included too.
  const QString rules = QStringLiteral("$stadt = M\u00fcnchen | \"K\u00f6ln am Rhein\" | \U0001F600;\n");
  // The UTF-8 conversion is the baseline that every UTF-16 form must reproduce exactly, down to
  // the canonical text.
  const std::string expected = converted(("#ABNF 1.0 UTF-8;\n" + rules).toUtf8());
  // rfind("exit", 0) is a starts-with check: only a failed conversion makes converted() begin with
  // "exit", so a broken baseline stops the test here instead of letting UTF-16 failures with the
  // same report compare equal to it.
  ASSERT_EQ(expected.rfind("exit", 0), std::string::npos) << expected;
  // Both byte orders are tried; streaming bigEndian into the assertion tells a failure report
  // which order it came from.
  for (const bool bigEndian : {true, false}) {
    // Here the header names UTF-16 itself, so the declared encoding and the byte-order mark agree.
    EXPECT_EQ(converted(utf16("#ABNF 1.0 UTF-16;\n" + rules, bigEndian)), expected) << bigEndian;
    // Here the header names no encoding, so only the leading FE FF or FF FE bytes can tell the
    // converter how to read the rest.
    EXPECT_EQ(converted(utf16("#ABNF 1.0;\n" + rules, bigEndian)), expected) << bigEndian;
  }
}

}  // namespace
