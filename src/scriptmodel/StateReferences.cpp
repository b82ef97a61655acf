#include "scriptmodel/StateReferences.h"

#include <QSet>

namespace vxa {
namespace {

const QString kLineEnd = QStringLiteral("\r\n");

QString nameKey(const QString& name) { return name.toCaseFolded(); }

// The targets of the first Transitions element among the states of that
// name, case-folded, each once.
QSet<QString> targetsOf(const CompiledStates& states, const QString& name) {
  QSet<QString> targets;
  const qsizetype state = states.findWithTransitions(name);
  if (state < 0) return targets;
  for (const CompiledStates::Transition& transition : states.transitionsOf(state))
    if (transition.state != CompiledStates::kMissing) targets.insert(nameKey(states.text(transition.state)));
  return targets;
}

}  // namespace

bool bCheckReferencingStates(const CompiledScript& xmlDocScript, const QString& strStateA,
                             const QString& strStateB) {
  return targetsOf(xmlDocScript.states(), strStateA).contains(nameKey(strStateB));
}

StateReferenceIndex::StateReferenceIndex(const CompiledScript& xmlDocScript) {
  const CompiledStates& states = xmlDocScript.states();
  QHash<QString, QSet<QString>> targetsByName;
  for (qsizetype i = 0; i < states.size(); ++i) {
    const CompiledStates::State& state = states[i];
    const QString name = states.text(state.name);
    ReferringState row{name, states.text(state.file), QString()};
    if (state.hasLine) row.line = QString::number(state.line - 1);
    if (!targetsByName.contains(name)) targetsByName.insert(name, targetsOf(states, name));
    // A state of a name met before references what the first one does.
    for (const QString& target : targetsByName.value(name)) referrers_[target] << states_.size();
    states_ << row;
  }
}

QList<ReferringState> StateReferenceIndex::referrersOf(const QString& strStateName) const {
  QList<ReferringState> found;
  for (const qsizetype i : referrers_.value(nameKey(strStateName))) found << states_[i];
  return found;
}

QList<ReportPiece> unusedStatesReport(const QStringList& stateListNames, const StateReferenceIndex& index) {
  QList<ReportPiece> report;
  for (const QString& name : stateListNames) {
    if (name.isEmpty()) continue;
    const QList<ReferringState> referrers = index.referrersOf(name);
    report << ReportPiece{name + QStringLiteral(": ")};
    if (referrers.isEmpty()) {
      report << ReportPiece{kNoReferrers, true} << ReportPiece{kLineEnd};
      continue;
    }
    QString lines = kLineEnd;
    for (const ReferringState& referrer : referrers) lines += u'\t' + referrer.name + kLineEnd;
    report << ReportPiece{lines + kLineEnd};
  }
  return report;
}

}  // namespace vxa
