#pragma once
// The compiled conversation script as the model keeps it: the compiled
// document without its State elements, which are held apart in the compact
// form of CompiledStates. Whatever reads the document (the Script element's
// attributes, the macros) reads it as before; the states are read through
// states(). A large conversation is then held in a small fraction of the
// memory its whole document takes.
#include "scriptmodel/CompiledStates.h"

#include <QString>
#include <optional>
#include <pugixml.hpp>

namespace vxa {

class CompiledScript : public pugi::xml_document {
public:
  const CompiledStates& states() const { return states_; }
  // Empties the document and the states.
  void reset();

private:
  friend bool bLoadCompiledXml(CompiledScript& script, const QString& strPath);
  friend bool bParseCompiledXml(CompiledScript& script, const QString& strText);
  // Takes the states out of a whole compiled document and the rest of it
  // into this one; false (and empty) when the script is too large to hold.
  bool takeOver(const pugi::xml_document& whole);
  // Loads a compiled file of the plain shape (StateRun.h) a part at a time;
  // std::nullopt when the file has another shape or a part does not parse,
  // and the whole document must be read instead.
  std::optional<bool> loadInParts(const QString& strPath);

  CompiledStates states_;
};

// As for a plain document (see CompiledXml.h): a file that is missing, too
// short or not well-formed leaves the script empty and gives false.
bool bLoadCompiledXml(CompiledScript& script, const QString& strPath);
bool bParseCompiledXml(CompiledScript& script, const QString& strText);

}  // namespace vxa
