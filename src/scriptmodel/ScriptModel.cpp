#include "scriptmodel/ScriptModel.h"

#include "platform/errorstep.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "platform/interactiongathering.h"
#include "remote/ServerPaths.h"
#include "scriptmodel/CompiledXml.h"
#include "scriptmodel/RelatedFiles.h"
#include "scriptmodel/StateList.h"
#include "shell/ProcedureNames.h"

#include <QFileInfo>
#include <array>
#include <optional>
#include <vector>

namespace vxa {
namespace {

ProcedureName inForm1(const char* procedure) {
  return mainWindowProcedure(QString::fromLatin1(procedure));
}

// Whether two texts of a document are equal; they are short, and a call to
// strcmp for each would cost more than the comparison.
inline bool sameText(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

// A compiled script repeats a few texts (state types, file paths) thousands
// of times: each is decoded once and the decoded text shared. The texts are
// told apart by their bytes in the document, which outlives the load.
class RepeatedTexts {
public:
  QString operator()(const char* utf8) {
    for (const Entry& entry : entries_)
      if (entry.utf8 && sameText(entry.utf8, utf8)) return entry.text;
    Entry& entry = entries_[next_++ % entries_.size()];
    entry = {utf8, QString::fromUtf8(utf8)};
    return entry.text;
  }

private:
  struct Entry {
    const char* utf8 = nullptr;
    QString text;
  };
  std::array<Entry, 8> entries_;
  size_t next_ = 0;
};

void reportMissingAttribute(const ProcedureName& where) {
  reportError(errnum::kInvalidUseOfNull, runtimeErrorText(errnum::kInvalidUseOfNull), where);
}

// The attributes of a State that its row shows, found in one pass over its
// attributes (the first of a name counts, as with a lookup by name).
struct StateAttributes {
  pugi::xml_attribute name, type, file, line, gosub, goTo, phraseid;

  explicit StateAttributes(const pugi::xml_node& state) {
    for (pugi::xml_attribute attribute = state.first_attribute(); attribute; attribute = attribute.next_attribute())
      if (pugi::xml_attribute* slot = slotFor(attribute.name()); slot && !*slot) *slot = attribute;
  }

private:
  pugi::xml_attribute* slotFor(const char* key) {
    const auto is = [key](const char* wanted) { return sameText(key, wanted); };
    switch (key[0]) {
      case 'n': return is("name") ? &name : nullptr;
      case 't': return is("type") ? &type : nullptr;
      case 'f': return is("file") ? &file : nullptr;
      case 'l': return is("line") ? &line : nullptr;
      case 'g': return is("gosub") ? &gosub : is("goto") ? &goTo : nullptr;
      case 'p': return is("phraseid") ? &phraseid : nullptr;
      default: return nullptr;
    }
  }
};

// An attribute every State carries. A missing one is reported as reading it
// always was, and its cell stays empty; the row is still listed.
QString stateAttribute(const pugi::xml_attribute& attribute, const ProcedureName& where,
                       RepeatedTexts* repeated = nullptr) {
  if (!attribute) {
    reportMissingAttribute(where);
    return QString();
  }
  return repeated ? (*repeated)(attribute.value()) : QString::fromUtf8(attribute.value());
}

// Which rows of the state list are states of other files and the root
// state, and the name and file of each other-file state in document order.
struct MarkedRows {
  std::vector<qsizetype> otherFile, root;
  std::vector<std::pair<QString, QString>> otherFileStates;
};

// Gathers the state list's rows in document order.
MarkedRows readStateRows(const pugi::xml_document& script, const QString& root, StateListTargets& targets,
                         StateList::Batch& rows, const ProcedureName& where) {
  MarkedRows marked;
  RepeatedTexts types, files, jumps;
  std::optional<QString> lastFile;
  bool lastFileIsOther = false;
  for (pugi::xml_node state = firstElementNamed(script, "State"); state; state = state.next_sibling("State")) {
    const StateAttributes attributes(state);
    StateRow row;
    row.name = stateAttribute(attributes.name, where);
    row.type = stateAttribute(attributes.type, where, &types);
    row.file = stateAttribute(attributes.file, where, &files);
    if (attributes.line)
      row.lineNumber = strSignedNumberText(attributeNumber(attributes.line) - 1);
    else
      reportMissingAttribute(where);
    row.gosub = stateAttribute(attributes.gosub, where, &jumps);
    row.goTo = stateAttribute(attributes.goTo, where, &jumps);
    row.phraseID = QString::fromUtf8(attributes.phraseid.value());
    if (row.phraseID.isEmpty()) row.phraseID = row.name;

    // Most states share a handful of file paths (the same text, shared).
    if (!lastFile || !row.file.isSharedWith(*lastFile)) {
      lastFile = row.file;
      lastFileIsOther = row.file.compare(targets.strCurrentScriptPath, Qt::CaseInsensitive) != 0;
    }
    const qsizetype index = rows.size();
    if (lastFileIsOther) {
      marked.otherFile.push_back(index);
      marked.otherFileStates.emplace_back(row.name, row.file);
    }
    // Texts of different lengths are never equal, in any case.
    if (row.name.size() == root.size() && !root.isEmpty() && row.name.compare(root, Qt::CaseInsensitive) == 0)
      marked.root.push_back(index);
    rows.add(std::move(row));
  }
  return marked;
}

// Hands the files of other-file states to the inherited list, in document
// order. The files, with what they and the script name, are fetched first,
// a round of several at a time, rather than one by one as they are met.
void handOverOtherFiles(const MarkedRows& marked, StateListTargets& targets, const ProcedureName& where) {
  QStringList files{targets.strCurrentScriptPath};
  const QString* last = nullptr;
  for (const auto& [name, file] : marked.otherFileStates) {
    if (last && file.isSharedWith(*last)) continue;
    last = &file;
    if (!files.contains(file) && !holdsDotComponent(file)) files << file;
  }
  runStep(where, [&] { targets.related.prefetch(files); });
  for (const auto& state : marked.otherFileStates)
    runStep(where, [&] { targets.related.AddInheritedFile(state.first, state.second); });
}

// An upper bound of the number of states: the State element and the nodes
// after it.
qsizetype statesAtMost(const pugi::xml_document& script) {
  qsizetype count = 0;
  for (pugi::xml_node node = firstElementNamed(script, "State"); node; node = node.next_sibling()) ++count;
  return count;
}

// Drawing is switched off while rows are added and back on once at the end,
// also when a step fails.
class DrawingPaused {
public:
  explicit DrawingPaused(std::initializer_list<Grid*> grids) : grids_(grids) {
    for (Grid* grid : grids_) grid->setRedraw(false);
  }
  ~DrawingPaused() {
    for (Grid* grid : grids_) grid->setRedraw(true);
  }

private:
  std::vector<Grid*> grids_;
};

}  // namespace

void ScriptModel::LoadTreeDataFromXML(const QString& strPath, StateListTargets targets) {
  const ProcedureName where = inForm1("LoadTreeDataFromXML");
  // A state without its attributes is reported once per attribute, and a
  // state of a missing file once per file: one message per kind at the end.
  MessageGathering notices;
  Grid& gridList = targets.gridList;
  runStep(where, [&] {
    gridList.setRows(gridList.fixedRows());
    targets.related.clearLists();
  });

  if (!QFileInfo(strPath).isFile()) {
    msgBox(kBadTreeFileText + strPath);
    return;
  }
  if (!bLoadCompiledXml(xmlDocScript, strPath)) {
    msgBox(kScriptXmlFailedText);
    return;
  }

  QString root;
  {
    DrawingPaused paused{&gridList, &targets.related.gridInheritedStates(), &targets.related.gridIncludedFiles()};
    runStep(where, [&] {
      const pugi::xml_attribute rootState = xmlDocScript.child("Script").attribute("RootState");
      if (!rootState) throw RuntimeError(errnum::kInvalidUseOfNull);
      root = QString::fromUtf8(rootState.value());
    });

    // The rows are gathered first and go into the list in one step.
    StateList list(gridList);
    StateList::Batch rows = list.batch(statesAtMost(xmlDocScript));
    const MarkedRows marked = readStateRows(xmlDocScript, root, targets, rows, where);
    handOverOtherFiles(marked, targets, where);
    const int first = list.appendStates(std::move(rows));
    for (const qsizetype i : marked.otherFile) list.markOtherFile(first + int(i));
    for (const qsizetype i : marked.root) list.markRootState(first + int(i));

    runStep(where, [&] {
      gridList.autoSize(gridList.colIndex(statelist::kState));
      gridList.autoSize(gridList.colIndex(statelist::kType));
    });
    runStep(where, [&] { targets.related.finishListLayout(); });
  }
  if (targets.ConstructNewTree) targets.ConstructNewTree(root);
}

void ScriptModel::LoadPhraseServerXMLData(const QString& strPath, bool bCommon) {
  pugi::xml_document& target = bCommon ? xmlDocCommonPhrase : xmlDocPhrase;
  target.reset();
  if (!QFileInfo(strPath).isFile()) {
    msgBox(kBadPhraseFileText + strPath);
    return;
  }
  if (!bLoadCompiledXml(target, strPath)) msgBox(bCommon ? kCommonPhraseXmlFailedText : kPhraseXmlFailedText);
}

void ScriptModel::LoadInheritedPhraseStates(const QString& strPath, RelatedFiles& related,
                                            const QString& strCurrentPhrasePath) {
  const ProcedureName where = inForm1("LoadInheritedPhraseStates");
  MessageGathering notices;
  if (!QFileInfo(strPath).isFile()) return;
  if (!bLoadCompiledXml(xmlDocPhrase, strPath)) {
    msgBox(kInheritedPhraseXmlFailedText);
    return;
  }
  for (pugi::xml_node phrase = firstElementNamed(xmlDocPhrase, "Phrase"); phrase;
       phrase = phrase.next_sibling("Phrase")) {
    runStep(where, [&] {
      const QString file = requiredAttribute(phrase, "file");
      if (file.compare(strCurrentPhrasePath, Qt::CaseInsensitive) != 0)
        related.AddInheritedFile(requiredAttribute(phrase, "name"), file);
    });
  }
}

QString ScriptModel::strRootState() const {
  return QString::fromUtf8(xmlDocScript.child("Script").attribute("RootState").value());
}

}  // namespace vxa
