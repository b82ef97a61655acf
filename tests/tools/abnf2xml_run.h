#pragma once
// Running the ABNF-to-GRXML converter as the IDE runs it (the built program
// with an input and an output path) and reading its documents as XML: the
// shared part of the converter's tests.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <iterator>
#include <gtest/gtest.h>
#include <map>
#include <pugixml.hpp>
#include <string>

namespace abnf2xml_test {

inline const QString kProgram = QStringLiteral(VXA_BUILD_PROGRAM_DIR "/ABNFCompile/abnf2xml");
inline const QString kCases = QStringLiteral(VXA_SOURCE_DIR "/tests/tools/abnf2xml/");

inline QByteArray readBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// The grammars at the converter's bounds take seconds on their own and
// several times that in a sanitized build on a busy machine; a hang still
// fails here, before the test's own time limit.
inline constexpr int kConverterWaitMs = 100000;

inline int runConverter(const QStringList& arguments) {
  QProcess process;
  process.start(kProgram, arguments);
  if (!process.waitForFinished(kConverterWaitMs)) return -1;
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// One line per node: element names with their attributes in name order, and
// text with its blanks folded. Blank-only text between elements is layout.
inline void dump(const pugi::xml_node& node, int depth, std::string& out) {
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

inline std::string canonicalXml(const QByteArray& bytes, const std::string& what) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
  if (!parsed) return what + " is not well-formed XML: " + parsed.description();
  std::string out;
  dump(doc, 0, out);
  return out;
}

// The text in UTF-16 with its byte-order mark.
inline QByteArray utf16(const QString& text, bool bigEndian) {
  QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
  for (const QChar c : text) {
    const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
    bytes.append(bigEndian ? hi : lo);
    bytes.append(bigEndian ? lo : hi);
  }
  return bytes;
}

// The characters of a report that would not show as themselves (blanks
// other than the space, controls but its line end, bidirectional and
// zero-width ones), by code point; "" when none.
inline std::string hiddenCharacters(const QString& report) {
  static const char16_t kHidden[] = {0x00A0, 0x061C, 0x200B, 0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D,
                                     0x202E, 0x2066, 0x2067, 0x2068, 0x2069, 0xFEFF};
  std::string found;
  for (qsizetype i = 0; i < report.size(); ++i) {
    const char16_t c = report[i].unicode();
    const bool control = (c < 0x20 && !(c == u'\n' && i == report.size() - 1)) || (c >= 0x7F && c <= 0x9F);
    if (control || std::find(std::begin(kHidden), std::end(kHidden), c) != std::end(kHidden))
      found += QStringLiteral("U+%1 ").arg(int(c), 4, 16, QLatin1Char('0')).toUpper().toStdString();
  }
  return found;
}

// Each test in a fresh folder, with the built program there to run.
class ConverterTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(QFile::exists(kProgram)) << "build the tree first";
  }
  QString path(const QString& name) const { return dir_.filePath(name); }

  // The grammar's output as canonical XML, or the exit status and error
  // report when it does not convert.
  std::string converted(const QByteArray& grammar) {
    writeBytes(path("ABNFTemp.abnf"), grammar);
    const int status = runConverter({path("ABNFTemp.abnf"), path("ABNFOutput.grxml")});
    if (status != 0) return "exit " + std::to_string(status) + ": " + readBytes(path("ABNFOutput.err")).toStdString();
    return canonicalXml(readBytes(path("ABNFOutput.grxml")), "the output");
  }

  QTemporaryDir dir_;
};

}  // namespace abnf2xml_test
