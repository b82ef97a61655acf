#include "scriptmodel/CompiledXml.h"

#include "scriptmodel/CompiledScript.h"
#include "support/localserverfiles.h"
#include "scriptmodel/samplecompiler.h"
#include "shell/Module1Helpers.h"
#include "support/qtprinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sstream>

namespace vxa {
namespace {

const QString kBody = QStringLiteral("<Script RootState=\"A\"><States><State name=\"A\"/></States></Script>");

// The compiler's own output, declaration and all, loads; so does every
// declaration form that the preparation neutralises, in any letter case. A
// declaration of another form stays and is rejected, as is a text too short
// to hold a document.
TEST(CompiledXml, DeclarationsOfCompiledOutputAreNeutralised) {
  struct Case {
    QString text;
    bool loads;
  } cases[] = {
      {QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + kBody, true},
      {QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n") + kBody, true},
      {QStringLiteral("<?XML VERSION=\"1.0\" ENCODING=\"utf-8\"?>") + kBody, true},
      {QStringLiteral("<?xml version=\"1.0\" ?>") + kBody, true},
      {QStringLiteral("<?xml version=\"1.0\"?>") + kBody, true},
      {kBody, true},
      {QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + kBody, false},
      {QStringLiteral("<S></S>"), false},  // 7 characters
      {QStringLiteral("<Script><States>"), false},
  };
  QTemporaryDir dir;
  const QString path = dir.filePath("c.xml");
  for (const Case& c : cases) {
    pugi::xml_document document;
    EXPECT_EQ(bParseCompiledXml(document, c.text), c.loads) << c.text.toStdString();
    EXPECT_EQ(bool(document.child("Script")), c.loads) << c.text.toStdString();
    // A file is prepared in its own bytes; the outcome is the same.
    test::writeTextFile(path, c.text);
    EXPECT_EQ(bLoadCompiledXml(document, path), c.loads) << c.text.toStdString();
    EXPECT_EQ(bool(document.child("Script")), c.loads) << c.text.toStdString();
  }
}

// The bytes of a file load as their decoded text would: a byte order mark
// is dropped, and bytes that are not UTF-8 read as replacement characters.
TEST(CompiledXml, FileBytesLoadAsTheirDecodedText) {
  QTemporaryDir dir;
  const QString path = dir.filePath("c.xml");
  struct Case {
    QByteArray bytes;
    QString name;
  } cases[] = {
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?><Script><States><State name=\"A\xC3\xA9\"/></States></Script>",
       QStringLiteral("A\u00e9")},
      {"<Script><States><State name=\"A\xC3\"/></States></Script>", QStringLiteral("A\uFFFD")},
      {"<Script><States><State name=\"B\xFF\xFE\"/></States></Script>", QStringLiteral("B\uFFFD\uFFFD")},
  };
  for (const Case& c : cases) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.bytes);
    file.close();
    pugi::xml_document document;
    ASSERT_TRUE(bLoadCompiledXml(document, path)) << c.bytes.toHex().toStdString();
    EXPECT_EQ(QString::fromUtf8(firstElementNamed(document, "State").attribute("name").value()), c.name)
        << c.bytes.toHex().toStdString();
    CompiledScript script;
    ASSERT_TRUE(bLoadCompiledXml(script, path)) << c.bytes.toHex().toStdString();
    EXPECT_GE(script.states().find(c.name), 0) << c.bytes.toHex().toStdString();
  }
}

TEST(CompiledXml, PreparedCompilerOutputHasOneLeadingDeclaration) {
  test::SampleServer server;
  QTemporaryDir out;
  const QString xml = out.filePath("c.xml");
  ASSERT_TRUE(test::runSampleCompiler(server.tui("MainMenu.vxa"), xml, out.filePath("c.err")));
  QFile file(xml);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString prepared = stripBadStuffFromXML(QString::fromUtf8(file.readAll()));
  EXPECT_TRUE(prepared.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<!-- xml -->")));
  EXPECT_EQ(prepared.count(QStringLiteral("<?xml")), 1);

  pugi::xml_document document;
  ASSERT_TRUE(bLoadCompiledXml(document, xml));
  EXPECT_STREQ(document.child("Script").attribute("RootState").value(), "Welcome");
}

TEST(CompiledXml, MissingFileLeavesTheDocumentEmpty) {
  pugi::xml_document document;
  ASSERT_TRUE(bParseCompiledXml(document, kBody));
  EXPECT_FALSE(bLoadCompiledXml(document, QStringLiteral("/nonexistent/x.xml")));
  EXPECT_FALSE(document.first_child());
}

// Names go into the queries as variables: apostrophes, quotation marks and
// both are found exactly, and a name written to widen the query finds
// nothing.
TEST(CompiledXml, NamesWithQuotesAreFoundExactly) {
  const QStringList names = {QStringLiteral("O'Brien"), QStringLiteral("say \"hi\""),
                             QStringLiteral("it's \"both\""), QStringLiteral("Plain"), QStringLiteral("Ünïcode")};
  pugi::xml_document built;
  pugi::xml_node script = built.append_child("Script");
  pugi::xml_node states = script.append_child("States");
  pugi::xml_node macros = script.append_child("Macros");
  pugi::xml_node prompts = script.append_child("Prompts");
  pugi::xml_node phrases = script.append_child("Phrases");
  for (const QString& name : names) {
    const QByteArray utf8 = name.toUtf8();
    pugi::xml_node state = states.append_child("State");
    state.append_attribute("name") = utf8.constData();
    state.append_child("Transitions");
    macros.append_child("Macro").append_attribute("name") = utf8.constData();
    prompts.append_child("Prompt").append_attribute("name") = utf8.constData();
    phrases.append_child("Phrase").append_attribute("name") = utf8.constData();
  }
  std::ostringstream text;
  built.save(text);
  pugi::xml_document document;
  ASSERT_TRUE(bParseCompiledXml(document, QString::fromStdString(text.str())));
  // The states are looked up in the script's own store.
  CompiledScript compiled;
  ASSERT_TRUE(bParseCompiledXml(compiled, QString::fromStdString(text.str())));
  const CompiledStates& held = compiled.states();

  for (NamedElement kind : {NamedElement::Macro, NamedElement::Prompt, NamedElement::Phrase})
    for (const QString& name : names) {
      const pugi::xml_node found = findNamedElement(document, kind, name);
      ASSERT_TRUE(found) << name.toStdString();
      EXPECT_EQ(QString::fromUtf8(found.attribute("name").value()), name);
    }
  for (const QString& name : names) {
    const qsizetype found = held.find(name);
    ASSERT_GE(found, 0) << name.toStdString();
    EXPECT_EQ(held.text(held[found].name), name);
    EXPECT_EQ(held.findWithTransitions(name), found) << name.toStdString();
  }

  for (const QString& probe : {QStringLiteral("x' or '1'='1"), QStringLiteral("x\" or \"1\"=\"1"),
                               QStringLiteral("plain"), QStringLiteral("O'Brien "), QString()}) {
    for (NamedElement kind : {NamedElement::Macro, NamedElement::Prompt, NamedElement::Phrase})
      EXPECT_FALSE(findNamedElement(document, kind, probe)) << probe.toStdString();
    EXPECT_EQ(held.find(probe), -1) << probe.toStdString();
  }
}

TEST(CompiledXml, LeadingNumber) {
  struct Case {
    const char* text;
    long long value;
  } cases[] = {{"42", 42}, {"  7", 7}, {"-3", -3}, {"12abc", 12}, {"", 0}, {"abc", 0}, {"+5", 5}, {"1.9", 1}};
  pugi::xml_document document;
  pugi::xml_attribute line = document.append_child("State").append_attribute("line");
  for (const Case& c : cases) {
    EXPECT_EQ(leadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
    line.set_value(c.text);
    EXPECT_EQ(attributeNumber(line), c.value) << c.text;
  }
}

}  // namespace
}  // namespace vxa
