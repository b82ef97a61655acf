#pragma once
// The states of a compiled script by name, read in one walk of the
// document: what the lookups by name ("Script/States/State[@name=...]" and
// its "/Transitions") find, without a query over all states each time. The
// nodes point into the document: an index lives no longer than the
// document's current contents.
#include <QHash>
#include <QString>
#include <pugixml.hpp>

namespace vxa {

class StateIndex {
public:
  StateIndex() = default;
  explicit StateIndex(const pugi::xml_document& xmlDocScript);

  // The first State element of that name (exact), or an empty node.
  pugi::xml_node state(const QString& strName) const { return states_.value(strName); }
  // The first Transitions element among the states of that name, or an
  // empty node.
  pugi::xml_node transitions(const QString& strName) const { return transitions_.value(strName); }

private:
  QHash<QString, pugi::xml_node> states_;
  QHash<QString, pugi::xml_node> transitions_;
};

}  // namespace vxa
