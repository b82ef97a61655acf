#include "scriptmodel/StateReferences.h"

#include "scriptmodel/CompiledXml.h"
#include "scriptmodel/StateIndex.h"

#include <QSet>

namespace vxa {
namespace {

const QString kLineEnd = QStringLiteral("\r\n");

QString nameKey(const QString& name) { return name.toCaseFolded(); }

// The targets of a Transitions element, case-folded, each once.
QSet<QString> targetsOf(const pugi::xml_node& transitions) {
  QSet<QString> targets;
  for (pugi::xml_node t = transitions.first_child(); t; t = t.next_sibling()) {
    if (t.type() != pugi::node_element) continue;
    if (const pugi::xml_attribute state = t.attribute("state")) targets.insert(nameKey(QString::fromUtf8(state.value())));
  }
  return targets;
}

}  // namespace

bool bCheckReferencingStates(const pugi::xml_document& xmlDocScript, const QString& strStateA,
                             const QString& strStateB) {
  const pugi::xml_node transitions = findNamedElement(xmlDocScript, NamedElement::StateTransitions, strStateA);
  return transitions && targetsOf(transitions).contains(nameKey(strStateB));
}

StateReferenceIndex::StateReferenceIndex(const pugi::xml_document& xmlDocScript) {
  const StateIndex byName(xmlDocScript);
  QHash<QString, QSet<QString>> targetsByName;
  for (pugi::xml_node state = firstElementNamed(xmlDocScript, "State"); state; state = state.next_sibling("State")) {
    const QString name = QString::fromUtf8(state.attribute("name").value());
    ReferringState row{name, optionalAttribute(state, "file"), QString()};
    if (const pugi::xml_attribute line = state.attribute("line")) row.line = QString::number(attributeNumber(line) - 1);
    if (!targetsByName.contains(name)) targetsByName.insert(name, targetsOf(byName.transitions(name)));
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
