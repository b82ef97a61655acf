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
#include <unistd.h>
#include <vector>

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

// The processor time a run has used, in seconds (-1 once it is gone).
inline double cpuSecondsOf(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (pid <= 0 || !stat.open(QIODevice::ReadOnly)) return -1;
  // The fields after the command's name, which is in parentheses and may
  // hold blanks: state is the first, utime the 12th, stime the 13th.
  const QByteArray line = stat.readAll();
  const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 13) return -1;
  return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(::sysconf(_SC_CLK_TCK));
}

// A run is waited for as long as it works: the grammars at the converter's
// bounds take seconds of processor time, many times that in a sanitized
// build, and minutes of the clock on a busy machine. What is bounded is the
// processor time it uses, which a busy machine does not stretch: a converter
// caught in a loop passes the bound and is ended. One that waits on
// something without working (none should) meets the test's own time limit.
inline constexpr double kConverterCpuSecondsBound = 600;

// True when the process ended by itself.
inline bool waitForConverter(QProcess& process) {
  while (!process.waitForFinished(200)) {
    if (process.state() == QProcess::NotRunning) return process.error() != QProcess::FailedToStart;
    if (cpuSecondsOf(process.processId()) > kConverterCpuSecondsBound) {
      process.kill();
      process.waitForFinished(-1);
      ADD_FAILURE() << "the converter used more than " << kConverterCpuSecondsBound << " s of processor time";
      return false;
    }
  }
  return true;
}

inline int runConverter(const QStringList& arguments) {
  QProcess process;
  process.start(kProgram, arguments);
  if (!waitForConverter(process)) return -1;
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

// Unicode's own answer to whether a character shows as itself, made from
// the character database where it is installed (scripts/bootstrap installs
// it): General_Category Cc, Cf, Zs but the space, Zl and Zp, White_Space,
// Default_Ignorable_Code_Point, and the Braille blank and the object
// replacement character, which draw an empty or a stand-in box. Without
// the database only Qt's categories are known, which have no default
// ignorables: fromDatabase() tells which it is.
class NotShownInUnicode {
public:
  static const NotShownInUnicode& get() {
    static const NotShownInUnicode made;
    return made;
  }
  bool contains(char32_t c) const { return c < set_.size() && set_[c]; }
  bool fromDatabase() const { return fromDatabase_; }
  // The database files read, "" without them.
  QString version() const { return version_; }

private:
  static constexpr char32_t kCodePoints = 0x110000;
  static inline const QString kDatabase = QStringLiteral("/usr/share/unicode/");

  NotShownInUnicode() : set_(kCodePoints, false) {
    fromDatabase_ = QFile::exists(kDatabase + "UnicodeData.txt") && QFile::exists(kDatabase + "PropList.txt") &&
                    QFile::exists(kDatabase + "DerivedCoreProperties.txt");
    if (fromDatabase_) {
      readCategories();
      readProperty("PropList.txt", "White_Space");
      readProperty("DerivedCoreProperties.txt", "Default_Ignorable_Code_Point");
    } else {
      for (char32_t c = 0; c < kCodePoints; ++c) {
        const QChar::Category category = QChar::category(c);
        set_[c] = category == QChar::Other_Control || category == QChar::Other_Format ||
                  category == QChar::Separator_Space || category == QChar::Separator_Line ||
                  category == QChar::Separator_Paragraph;
      }
    }
    set_[0x2800] = set_[0xFFFC] = true;
    set_[U' '] = false;
  }

  static std::vector<QByteArray> lines(const QString& name) {
    QFile file(kDatabase + name);
    if (!file.open(QIODevice::ReadOnly)) return {};
    std::vector<QByteArray> all;
    for (const QByteArray& line : file.readAll().split('\n')) all.push_back(line);
    return all;
  }

  // "0600;ARABIC NUMBER SIGN;Cf;..." and the "<..., First>" / "<..., Last>"
  // pairs that stand for ranges.
  void readCategories() {
    char32_t first = 0;
    for (const QByteArray& line : lines("UnicodeData.txt")) {
      const QList<QByteArray> fields = line.split(';');
      if (fields.size() < 3) continue;
      const char32_t c = fields[0].toUInt(nullptr, 16);
      if (fields[1].endsWith(", First>")) {
        first = c;
        continue;
      }
      const bool notShown = fields[2] == "Cc" || fields[2] == "Cf" || fields[2] == "Zs" || fields[2] == "Zl" ||
                            fields[2] == "Zp";
      for (char32_t each = fields[1].endsWith(", Last>") ? first : c; each <= c; ++each) set_[each] = notShown;
    }
  }

  // "180B..180D    ; Default_Ignorable_Code_Point # ...".
  void readProperty(const QString& name, const QByteArray& property) {
    for (const QByteArray& line : lines(name)) {
      if (version_.isEmpty() && line.startsWith("# ")) version_ = QString::fromLatin1(line.mid(2).trimmed());
      const QList<QByteArray> fields = line.split('#').front().split(';');
      if (fields.size() < 2 || fields[1].trimmed() != property) continue;
      const QList<QByteArray> ends = fields[0].trimmed().split('.');
      const char32_t from = ends.front().toUInt(nullptr, 16);
      const char32_t to = ends.back().toUInt(nullptr, 16);
      for (char32_t c = from; c <= to; ++c) set_[c] = true;
    }
  }

  std::vector<bool> set_;
  bool fromDatabase_ = false;
  QString version_;
};

// The characters of a report that would not show as themselves (all but
// the line end that closes it), by code point; "" when none.
inline std::string hiddenCharacters(const QString& report) {
  std::string found;
  const QList<uint> characters = report.toUcs4();
  for (qsizetype i = 0; i < characters.size(); ++i) {
    const char32_t c = characters[i];
    if (NotShownInUnicode::get().contains(c) && !(c == U'\n' && i == characters.size() - 1))
      found += QStringLiteral("U+%1 ").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper().toStdString();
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
