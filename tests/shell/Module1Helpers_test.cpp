#include "platform/fso.h"
#include "shell/Module1Helpers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

TEST(Module1Helpers, NormalizeFilePath) {
  QTemporaryDir dir;
  const QString file = dir.path() + "/a.txt";
  fso::writeAllBytes(file, "x");
  fso::createFolder(dir.path() + "/sub");
  const QString blankEnded = dir.path() + "/b.txt ";
  fso::writeAllBytes(blankEnded, "y");
  struct Case { QString path, variableAfter, result; } cases[] = {
      {file + "\r", file, file},                                   // the caller's variable loses the CR too
      {file + "\r\n", file + "\r", file + "\r"},                   // only one character goes
      {dir.path() + "/sub/../a.txt", dir.path() + "/sub/../a.txt", file},  // as the file system gives it
      {"/opt/x/Conv.vxa\x13", "/opt/x/Conv.vxa", "/opt/x/Conv.vxa"},     // code 19 goes
      {"/opt/x/Conv.vxa\x14", "/opt/x/Conv.vxa\x14", "/opt/x/Conv.vxa\x14"},  // code 20 stays
      {"  /No/Such File.TXT ", "  /No/Such File.TXT ", "  /No/Such File.TXT "},
      {blankEnded, blankEnded, blankEnded},  // its own file, not "b.txt"

      {"", "", ""},
  };
  for (const Case& c : cases) {
    QString variable = c.path;
    EXPECT_EQ(strNormalizeFilePath(variable), c.result) << c.path.toStdString();
    EXPECT_EQ(variable, c.variableAfter) << c.path.toStdString();
  }
}

TEST(Module1Helpers, AlphanumericField) {
  struct Case { QString text; bool expected; } cases[] = {
      {"My_Conversation 2", true}, {"Conv-1", false}, {"", false}, {"__", true},
      {QString::fromUtf8("état"), false}, {QString::fromUtf8("straße"), false}, {"abcXYZ09", true}};
  for (const Case& c : cases) EXPECT_EQ(myisalphanumericField(c.text), c.expected) << c.text.toStdString();
}

TEST(Module1Helpers, StripBadStuffFromXML) {
  const QString decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";
  struct Case { QString xml, expected; } cases[] = {
      {"abc", ""},
      {"123456789", ""},
      {"<Script/> ", decl + "\r\n<Script/> "},
      {"<?XML VERSION=\"1.0\" ENCODING=\"utf-8\"?><Script/>", decl + "\r\n<!-- xml --><Script/>"},
      {"<a/><?xml version=\"1.0\" ?><b/><?xml version=\"1.0\"?>", decl + "\r\n<a/><!-- xml --><b/><!-- xml -->"},
      {decl + "<Script/>", decl + "\r\n<!-- xml --><Script/>"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><S/>", decl + "\r\n<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><S/>"},
      // The long s folds to "s" in a comparison without regard to case.
      {QStringLiteral("<x/><?xml ver\u017Fion=\"1.0\"?>"), decl + "\r\n<x/><!-- xml -->"},
      {"<?xml version=\"1.0\"", decl + "\r\n<?xml version=\"1.0\""},
      {QStringLiteral("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"), ""},  // 18 bytes, 9 characters
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stripBadStuffFromXML(c.xml), c.expected) << c.xml.toStdString();
    // The same on the UTF-8 bytes, in place.
    const QByteArray bytes = c.xml.toUtf8();
    QByteArray buffer = QByteArray(kStripXmlHeadroom, '#') + bytes;
    const qsizetype length = stripBadStuffFromXMLInPlace(buffer.data(), bytes.size());
    EXPECT_EQ(QString::fromUtf8(buffer.left(length)), c.expected) << c.xml.toStdString();
  }
}

// The bytes of a file: a byte order mark goes, as decoding drops it; bytes
// that decoding would repair are left to the decoding road.
TEST(Module1Helpers, StripBadStuffFromXMLInPlaceOnFileBytes) {
  const QByteArray decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n";
  struct Case { QByteArray bytes; bool refused; QByteArray expected; } cases[] = {
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?><S/>", false, decl + "<!-- xml --><S/>"},
      {"\xEF\xBB\xBF" "123456789", false, ""},
      {"<S a=\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"/>", false, decl + "<S a=\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"/>"},
      {"<Script a=\"\xC3\"/>", true, {}},              // a lead byte without its continuation
      {"<Script a=\"\xC0\xAF\"/>", true, {}},          // an overlong form
      {"<Script a=\"\xED\xA0\x80\"/>", true, {}},      // a surrogate
      {"<Script a=\"\xF4\x90\x80\x80\"/>", true, {}},  // beyond U+10FFFF
  };
  for (const Case& c : cases) {
    QByteArray buffer = QByteArray(kStripXmlHeadroom, '#') + c.bytes;
    const qsizetype length = stripBadStuffFromXMLInPlace(buffer.data(), c.bytes.size());
    if (c.refused) {
      EXPECT_EQ(length, -1) << c.bytes.toHex().toStdString();
      continue;
    }
    EXPECT_EQ(buffer.left(length), c.expected) << c.bytes.toHex().toStdString();
    EXPECT_EQ(buffer.left(length), stripBadStuffFromXML(QString::fromUtf8(c.bytes)).toUtf8());
  }
}

}  // namespace
