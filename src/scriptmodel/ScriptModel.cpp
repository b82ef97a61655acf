#include "scriptmodel/ScriptModel.h"

#include "platform/errorstep.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "platform/interactiongathering.h"
#include "remote/ServerPaths.h"
#include "scriptmodel/CompiledScript.h"
#include "scriptmodel/CompiledXml.h"
#include "scriptmodel/FreedMemory.h"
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

// A compiled script repeats a few texts (state types, file paths) thousands
// of times: each is decoded once and the decoded text shared. The script
// holds each text once, so a text is known by where it is held.
class RepeatedTexts {
public:
  explicit RepeatedTexts(const CompiledStates& states) : states_(states) {}
  QString operator()(CompiledStates::Text text) {
    for (const Entry& entry : entries_)
      if (entry.text == text) return entry.decoded;
    Entry& entry = entries_[next_++ % entries_.size()];
    entry = {text, states_.text(text)};
    return entry.decoded;
  }

private:
  struct Entry {
    CompiledStates::Text text = CompiledStates::kMissing;
    QString decoded;
  };
  const CompiledStates& states_;
  std::array<Entry, 8> entries_;
  size_t next_ = 0;
};

void reportMissingAttribute(const ProcedureName& where) {
  reportError(errnum::kInvalidUseOfNull, where);
}

// An attribute every State carries. A missing one is reported as reading it
// always was, and its cell stays empty; the row is still listed.
QString stateAttribute(const CompiledStates& states, CompiledStates::Text text, const ProcedureName& where,
                       RepeatedTexts* repeated = nullptr) {
  if (text == CompiledStates::kMissing) {
    reportMissingAttribute(where);
    return QString();
  }
  return repeated ? (*repeated)(text) : states.text(text);
}

// Which rows of the state list are states of other files and the root
// state, and the name and file of each other-file state in document order.
struct MarkedRows {
  std::vector<qsizetype> otherFile, root;
  std::vector<std::pair<QString, QString>> otherFileStates;
};

// Gathers the state list's rows in document order.
MarkedRows readStateRows(const CompiledStates& states, const QString& root, StateListTargets& targets,
                         StateList::Batch& rows, const ProcedureName& where) {
  MarkedRows marked;
  RepeatedTexts types(states), files(states), jumps(states);
  std::optional<CompiledStates::Text> lastFile;
  bool lastFileIsOther = false;
  for (qsizetype i = 0; i < states.size(); ++i) {
    const CompiledStates::State& state = states[i];
    StateRow row;
    row.name = stateAttribute(states, state.name, where);
    row.type = stateAttribute(states, state.type, where, &types);
    row.file = stateAttribute(states, state.file, where, &files);
    if (state.hasLine)
      row.lineNumber = strSignedNumberText(state.line - 1);
    else
      reportMissingAttribute(where);
    row.gosub = stateAttribute(states, state.gosub, where, &jumps);
    row.goTo = stateAttribute(states, state.goTo, where, &jumps);
    row.phraseID = states.text(state.phraseid);
    if (row.phraseID.isEmpty()) row.phraseID = row.name;

    // Most states share a handful of file paths.
    if (lastFile != state.file) {
      lastFile = state.file;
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
  // The rows and the script this load replaces are dropped whatever it
  // comes to.
  releaseFreedMemoryWhenIdle();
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
      // A compile without states is no conversation, whatever it says of a
      // root (bHoldsConversation): only a conversation lacks one wrongly.
      if (!rootState && xmlDocScript.states().size() == 0) return;
      if (!rootState) throw RuntimeError(errnum::kInvalidUseOfNull);
      root = QString::fromUtf8(rootState.value());
    });

    // The rows are gathered first and go into the list in one step.
    StateList list(gridList);
    const CompiledStates& states = xmlDocScript.states();
    StateList::Batch rows = list.batch(states.size());
    const MarkedRows marked = readStateRows(states, root, targets, rows, where);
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
  // Without a state there is nothing to start a tree from: the caller says
  // once that the file holds no conversation.
  if (!bHoldsConversation()) return;
  targets.ConstructNewTree(root);
}

bool ScriptModel::bHoldsConversation() const {
  const pugi::xml_node script = xmlDocScript.child("Script");
  if (!script) return false;
  return !QString::fromUtf8(script.attribute("RootState").value()).isEmpty() || xmlDocScript.states().size() > 0;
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
