#include "phrasetester/PhraseProgram.h"

#include "phrasetester/NumberText.h"
#include "platform/childscriptengine.h"
#include "platform/errorstep.h"
#include "platform/interaction.h"
#include "platform/javascriptsyntax.h"
#include "platform/scriptengine.h"
#include "shell/modCommon.h"

#include <QRegularExpression>

namespace vxa::phrasetester {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString leadingTrimmed(const QString& line) { return strStripWhitespace(line, true, false); }

bool listed(const QList<ProgramEntry>& entries, const QString& name) {
  for (const ProgramEntry& e : entries)
    if (e.name.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Where a piece of code stands in its file: its first line's number there
// and, with an entry notice, the line of the brace the notice's two lines
// follow (they stand in no file).
struct CodePlace {
  int firstLine = 1;
  int noticeAfter = 0;
};

CodePlace placeOf(const QString& code, int firstLine, bool notice) {
  if (!notice) return {firstLine, 0};
  return {firstLine, firstLine + int(code.left(code.indexOf(u'{')).count(u'\n'))};
}

int fileLine(const CodePlace& place, int line) {
  if (place.noticeAfter <= 0 || line <= place.noticeAfter) return line;
  return line > place.noticeAfter + 2 ? line - 2 : place.noticeAfter;
}

// The note of a piece of code the engine refused (red in the output pane).
void noteNotLoaded(ProgramResult& result, const QString& name, const QString& description, int line) {
  QString note = QStringLiteral("[ERROR] ") + name + QStringLiteral(" was not loaded: ") + description;
  if (line > 0) note += QStringLiteral(" on line ") + QString::number(line);
  result.notes.append({255, note});
}

// Adds one phrase's or function's code, or only checks it; a piece that is
// not one function declaration is noted and left out.
void addDeclaration(ScriptEngine& engine, const ProgramInputs& in, ProgramResult& result, const QString& name,
                    const QString& code, const QString& fileName, const CodePlace& place, bool function) {
  std::optional<ScriptError> error;
  if (in.parseOnly) {
    error = checkFunctionDeclaration(code, place.firstLine).error;
  } else if (!engine.addFunction(code, fileName, place.firstLine)) {
    error = engine.lastError();
  }
  // No runner that would start is no fault of this piece: the load says
  // so once for the whole program.
  if (!error || error->number == kScriptErrorNoRunner) return;
  const int line = error->line > 0 ? fileLine(place, error->line) : 0;
  noteNotLoaded(result, name, error->description, line);
  if (function) result.functionFailures.append({name, fileName, line, error->description});
}

pugi::xml_node phraseNode(const pugi::xml_document* doc, const QString& name) {
  if (!doc) return {};
  pugi::xpath_variable_set vars;
  vars.add("name", pugi::xpath_type_string);
  const pugi::xpath_query query("Script/Phrases/Phrase[@name=$name]", &vars);
  for (const QString& tried : {name, name.toUpper()}) {
    vars.set("name", tried.toUtf8().constData());
    const pugi::xml_node node = doc->select_node(query).node();
    if (node) return node;
  }
  return {};
}
}  // namespace

QString StripStringsAndComments(const QString& line) {
  QString text = line;
  for (;;) {
    const qsizetype open = text.indexOf(u'"');
    const qsizetype close = open < 0 ? -1 : text.indexOf(u'"', open + 1);
    if (close < 0) break;
    text.remove(open, close - open + 1);
  }
  const qsizetype comment = text.indexOf(QStringLiteral("//"));
  return comment < 0 ? text : text.left(comment);
}

int iCountBraces(const QString& line) { return int(line.count(u'{')) - int(line.count(u'}')); }

QString strAddBreakCode(const QString& text, const QString& name) {
  const qsizetype brace = text.indexOf(u'{');
  if (brace < 0) return {};
  return text.left(brace + 1) + kCrLf + QStringLiteral("DumpText(\"[ENTERING] ") + name + QStringLiteral("\" );") +
         kCrLf + text.mid(brace + 1);
}

QStringList LoadMacroNames(const pugi::xml_document* phraseXml) {
  QStringList names;
  if (!phraseXml) return names;
  pugi::xml_node macro = phraseXml->select_node("//Macro").node();
  for (; macro; macro = macro.next_sibling()) {
    const QString name = QString::fromUtf8(macro.attribute("name").value()).trimmed();
    if (!name.isEmpty()) names << name;
  }
  return names;
}

QString strExpandMacros(const QString& strCodeLine, const QStringList& macroNames,
                        const std::function<QString(const QString&)>& macroValue) {
  if (strCodeLine.isEmpty()) return strCodeLine;
  QString scan = StripStringsAndComments(leadingTrimmed(strCodeLine));
  if (scan.isEmpty()) return strCodeLine;
  scan.replace(u'\t', u' ');
  QStringList words;
  for (const QString& word : scan.split(u' ')) words << strStripWhitespace(word, false, true);
  QString line = strCodeLine;
  for (const QString& name : macroNames) {
    for (const QString& word : words) {
      if (word.compare(name, Qt::CaseInsensitive) == 0) line.replace(name, macroValue(name), Qt::CaseInsensitive);
    }
  }
  return line;
}

QString strFetchPhrasePath(const pugi::xml_document* phraseXml, const pugi::xml_document* commonPhraseXml,
                           const QString& strPhraseName, int* lLineNo) {
  if (!phraseXml || strPhraseName.isEmpty()) return {};
  pugi::xml_node node = phraseNode(phraseXml, strPhraseName);
  if (!node) node = phraseNode(commonPhraseXml, strPhraseName);
  if (!node) return {};
  const QString line = QString::fromUtf8(node.attribute("line").value());
  // A number past a line number's range names no line either.
  const double number = isPlainNumber(line) ? line.toDouble() : 0;
  if (!isPlainNumber(line) || !fitsInLong(number)) {
    msgBox(kNoLineText);
    return {};
  }
  *lLineNo = static_cast<int>(number);
  return QString::fromUtf8(node.attribute("file").value());
}

QString strGetPlayPhraseCode(const QStringList& lines, int lLineNo, const QString& strStateName,
                             const std::function<QString(const QString&)>& expand, int* firstCodeLine) {
  const int last = int(lines.size()) - 1;
  const int from = std::min(lLineNo, last);
  int start = -1;
  for (int i = from; i >= 1; --i) {
    const qsizetype at = leadingTrimmed(lines[i]).indexOf(strStateName, 0, Qt::CaseInsensitive);
    if (at >= 0 && at <= 2) {
      start = i;
      break;
    }
  }
  if (start < 0 && lLineNo >= 1) {
    for (int i = from; i >= 2; --i) {
      if (leadingTrimmed(lines[i]).contains(QStringLiteral("javascript"), Qt::CaseInsensitive)) {
        start = i;
        break;
      }
    }
    if (start < 0) start = lLineNo;
  }
  QString text = QStringLiteral("function ") + strStateName + QStringLiteral("()") + kCrLf + u'{' + kCrLf;
  if (firstCodeLine) *firstCodeLine = std::max(start + 1, 1);
  for (int i = std::max(start + 1, 1); i <= last; ++i) {
    if (StripStringsAndComments(leadingTrimmed(lines[i])).contains(QStringLiteral("<end>"), Qt::CaseInsensitive))
      return text + u'}';
    text += expand(lines[i]) + kCrLf;
  }
  return text;
}

QString strGetFunctionCode(const QStringList& lines, int lineNumber,
                           const std::function<QString(const QString&)>& expand) {
  QString text;
  int count = 0;
  int i = lineNumber + 1;
  auto take = [&] {
    text += expand(lines[i]) + kCrLf;
    count += iCountBraces(StripStringsAndComments(leadingTrimmed(lines[i])));
    ++i;
  };
  while (count != 1) {
    if (i < 0 || i >= lines.size()) return text;
    take();
  }
  while (count != 0) {
    if (i >= lines.size()) return text;
    take();
  }
  return text;
}

ProgramResult assembleProgram(ScriptEngine& engine, const ProgramInputs& in) {
  ProgramResult result;
  const QStringList macroNames = LoadMacroNames(in.phraseXml);
  const auto expand = [&](const QString& line) {
    return in.macroValue ? strExpandMacros(line, macroNames, in.macroValue) : line;
  };
  engine.reset();
  // The check evaluates nothing: not the server's header either.
  const auto addCode = [&](const QString& code, const QString& fileName = QString()) {
    if (!in.parseOnly) engine.addCode(code, fileName);
  };
  addCode(QStringLiteral("promptDir = \"") + kTesterPromptRoot + in.language +
                 QStringLiteral("/PCM/\";"));
  if (in.headerText && !in.parseOnly) {
    // A header that throws part way is refused: said, as a phrase's is.
    // No runner that would start is no fault of the header: the load says
    // so once for the whole program.
    const QString name = QStringLiteral("ConvProps.vxh");
    const auto header = in.headerText();
    if (header && !engine.addCode(*header, name) && engine.lastError().number != kScriptErrorNoRunner)
      noteNotLoaded(result, name, engine.lastError().description, engine.lastError().line);
  }
  static const char* const kTypes[] = {"USER", "CONTACT", "DL", "PL", "LOCATION", "CH", "RULESET", "IH"};
  for (int i = 0; i < 8; ++i) addCode(QStringLiteral("COPI_TYPE_%1 = %2;").arg(kTypes[i]).arg(i));
  addCode(QStringLiteral("COPIIndex=\"\";"));
  engine.setTimeLimit(ScriptEngine::kDefaultTimeLimit);

  QStringList phraseNames;
  for (const StateEntry& row : in.states) {
    if (row.type.compare(QStringLiteral("PlayPhrase"), Qt::CaseInsensitive) == 0) {
      if (listed(result.entries, row.phraseID)) continue;
      result.entries.append({row.phraseID, true});
      phraseNames << row.phraseID;
      int line = 0;
      const QString path = strFetchPhrasePath(in.phraseXml, in.commonPhraseXml, row.phraseID, &line);
      if (path.isEmpty()) continue;
      const auto lines = in.editorLines ? in.editorLines(path) : std::nullopt;
      if (!lines) continue;
      int firstCodeLine = 0;
      QString code = strGetPlayPhraseCode(*lines, line, row.phraseID, expand, &firstCodeLine);
      if (in.insertEntryNotices) code = strAddBreakCode(code, row.phraseID);
      // The code's third line is the file's line firstCodeLine + 1 (from 1).
      addDeclaration(engine, in, result, row.phraseID, code, path,
                     placeOf(code, firstCodeLine - 1, in.insertEntryNotices), false);
    } else if (row.type.compare(QStringLiteral("Function"), Qt::CaseInsensitive) == 0) {
      // A function named like a listed phrase would replace the phrase's
      // code in the engine; the phrase keeps it in either mode.
      bool clash = false;
      for (const QString& p : phraseNames) clash = clash || p.compare(row.state, Qt::CaseInsensitive) == 0;
      if (clash) {
        result.notes.append({255, QStringLiteral("[WARNING] Function ") + row.state +
                                      QStringLiteral(" has the name of a phrase and was not loaded")});
        continue;
      }
      if (in.debugMode) {
        if (listed(result.entries, row.state)) continue;
        result.entries.append({row.state, false});
      }
      const auto lines = in.editorLines ? in.editorLines(row.fileName) : std::nullopt;
      if (!lines) continue;
      const int lineNumber = static_cast<int>(leadingNumber(row.lineNumber));
      QString code = strGetFunctionCode(*lines, lineNumber, expand);
      if (in.insertEntryNotices) code = strAddBreakCode(code, row.state);
      addDeclaration(engine, in, result, row.state, code, row.fileName,
                     placeOf(code, lineNumber + 2, in.insertEntryNotices), true);
    }
  }
  return result;
}

}  // namespace vxa::phrasetester
