// The ABNF-to-GRXML converter as the IDE runs it: the built program with an
// input and an output path. Each grammar of tools/abnf2xml/ is converted and
// compared as XML with its expected document; each malformed grammar must
// give an error report at the right line and column, no output and a
// non-zero exit.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

const QString kProgram = QStringLiteral(VXA_BUILD_PROGRAM_DIR "/ABNFCompile/abnf2xml");
const QString kCases = QStringLiteral(VXA_SOURCE_DIR "/tests/tools/abnf2xml/");

QByteArray readBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

int runConverter(const QStringList& arguments) {
  QProcess process;
  process.start(kProgram, arguments);
  if (!process.waitForFinished(30000)) return -1;
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// One line per node: element names with their attributes in name order, and
// text with its blanks folded. Blank-only text between elements is layout.
void dump(const pugi::xml_node& node, int depth, std::string& out) {
  for (pugi::xml_node child : node.children()) {
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      std::string folded;
      for (const char* c = child.value(); *c; ++c) {
        const bool blank = *c == ' ' || *c == '\t' || *c == '\n' || *c == '\r';
        if (blank) {
          if (!folded.empty() && folded.back() != ' ') folded += ' ';
        } else {
          folded += *c;
        }
      }
      while (!folded.empty() && folded.back() == ' ') folded.pop_back();
      if (!folded.empty()) out += indent + "\"" + folded + "\"\n";
    } else if (child.type() == pugi::node_element) {
      std::map<std::string, std::string> attributes;
      for (pugi::xml_attribute a : child.attributes()) attributes[a.name()] = a.value();
      out += indent + "<" + child.name();
      for (const auto& [name, value] : attributes) out += " " + name + "=\"" + value + "\"";
      out += ">\n";
      dump(child, depth + 1, out);
    }
  }
}

std::string canonicalXml(const QByteArray& bytes, const std::string& what) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
  if (!parsed) return what + " is not well-formed XML: " + parsed.description();
  std::string out;
  dump(doc, 0, out);
  return out;
}

class ConverterTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(QFile::exists(kProgram)) << "build the tree first";
  }
  QString path(const QString& name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
};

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
    {"wrong_version", "#ABNF 2.0;\n$a = yes;\n", 1, 7, "version 1.0"},
    {"missing_semicolon", "#ABNF 1.0;\n$a = yes\n  public $b = no;\n", 3, 3, "expected ';' before the definition of $b"},
    {"unclosed_group", "#ABNF 1.0;\n$a = (yes | no;\n", 2, 15, "')' to close the '(' of line 2, column 6"},
    {"unclosed_optional", "#ABNF 1.0;\n$a = [yes;\n", 2, 10, "']' to close"},
    {"unclosed_tag", "#ABNF 1.0;\n$a = yes {out = 1;\n$b = no;\n", 2, 10, "not closed by '}'"},
    {"unclosed_braced_tag", "#ABNF 1.0;\n$a = yes {!{ x }\n;\n", 2, 10, "not closed by '}!}'"},
    {"unclosed_comment", "#ABNF 1.0;\n$a = yes; /* note\n$b = no;\n", 2, 11, "comment opened here"},
    {"unclosed_quote", "#ABNF 1.0;\n$a = \"new york;\n", 2, 6, "not closed on its line"},
    {"undefined_rule", "#ABNF 1.0;\n$a = yes\n   | $b;\n", 3, 6, "$b is not defined"},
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
    {"language_on_reference", "#ABNF 1.0;\n$a = $b!en;\n$b = x;\n", 2, 8, "must follow a token or a group"},
    {"invalid_utf8", "#ABNF 1.0;\n$a = caf\xe9 | tea;\n", 2, 9, "not valid UTF-8"},
    {"control_character", "#ABNF 1.0;\n$a = y\x01" "es;\n", 2, 7, "U+0001 is not allowed"},
    {"unsupported_encoding", "#ABNF 1.0 UTF-16;\n$a = yes;\n", 1, 11, "'UTF-16' is not supported"},
    {"unclosed_uri", "#ABNF 1.0;\n$a = $<http://x/y.grxml;\n", 2, 7, "not closed by '>'"},
};

INSTANTIATE_TEST_SUITE_P(Abnf2Xml, Refuses, ::testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.name); });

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
