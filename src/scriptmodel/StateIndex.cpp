#include "scriptmodel/StateIndex.h"

#include "scriptmodel/CompiledXml.h"

namespace vxa {

StateIndex::StateIndex(const pugi::xml_document& xmlDocScript) {
  for (pugi::xml_node state = firstElementNamed(xmlDocScript, "State"); state; state = state.next_sibling("State")) {
    const QString name = QString::fromUtf8(state.attribute("name").value());
    if (!states_.contains(name)) states_.insert(name, state);
    if (!transitions_.contains(name))
      if (const pugi::xml_node transitions = state.child("Transitions")) transitions_.insert(name, transitions);
  }
}

}  // namespace vxa
