#pragma once
// Which states lead to a state: state A references state B when A's first
// Transitions element has a child whose state attribute equals B's name,
// ignoring case. Only that attribute counts; a transition of a state to
// itself counts too.
#include "scriptmodel/CompiledScript.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace vxa {

// The rule for one pair, looked up in the script.
bool bCheckReferencingStates(const CompiledScript& xmlDocScript, const QString& strStateA,
                             const QString& strStateB);

// A referencing state as the references window lists it.
struct ReferringState {
  QString name;
  QString file;  // server path of the file that defines it
  QString line;  // its line index from 0 as text; "" when the state has no line
  bool operator==(const ReferringState&) const = default;
};

// Every reference of a document, read once: the answers are the rule's,
// for any number of questions, without a query per pair of states.
class StateReferenceIndex {
public:
  explicit StateReferenceIndex(const CompiledScript& xmlDocScript);

  // The states that reference the state, in document order of the State
  // elements.
  QList<ReferringState> referrersOf(const QString& strStateName) const;

private:
  QList<ReferringState> states_;              // every State element in document order
  QHash<QString, QList<qsizetype>> referrers_;  // case-folded target -> indices into states_
};

// A piece of the unused-states report; red pieces stand out.
struct ReportPiece {
  QString text;
  bool red = false;
  bool operator==(const ReportPiece&) const = default;
};

inline const QString kNoReferrers = QStringLiteral("{none}");

// The report over the state list's names, in their order (empty names are
// passed over): "S: " then either a red "{none}" and a line break, or a
// line break, each referrer after a tab on its own line, and an empty line.
// Lines end in CR LF.
QList<ReportPiece> unusedStatesReport(const QStringList& stateListNames, const StateReferenceIndex& index);

}  // namespace vxa
