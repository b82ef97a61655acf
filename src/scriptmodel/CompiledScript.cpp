#include "scriptmodel/CompiledScript.h"

#include "scriptmodel/CompiledXml.h"
#include "scriptmodel/StateRun.h"

#include <QFile>

#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace vxa {
namespace {

// An element with its attributes, without its children.
pugi::xml_node appendElementAlone(pugi::xml_node to, const pugi::xml_node& element) {
  pugi::xml_node copy = to.append_child(element.name());
  for (const pugi::xml_attribute& attribute : element.attributes()) copy.append_copy(attribute);
  return copy;
}

// Copies the children of `from` into `to`, leaving the states out. `path`
// holds the elements from below `from` down to the states' parent: each of
// them is copied alone and the copy goes on inside it; once there, the
// states (`state` and its following siblings named State) are passed over.
// Everything else is copied whole.
void copyAroundStates(const pugi::xml_node& from, pugi::xml_node to, std::span<const pugi::xml_node> path,
                      pugi::xml_node state) {
  for (const pugi::xml_node& child : from.children()) {
    if (!path.empty() && child == path.front()) {
      copyAroundStates(child, appendElementAlone(to, child), path.subspan(1), state);
    } else if (path.empty() && state && child == state) {
      state = state.next_sibling("State");
    } else {
      to.append_copy(child);
    }
  }
}

// States parsed at a time: the document of a part stays small, and the
// parts are still few.
constexpr size_t kStatesPerPart = 256;

}  // namespace

void CompiledScript::reset() {
  pugi::xml_document::reset();
  states_ = CompiledStates();
}

bool CompiledScript::takeOver(const pugi::xml_document& whole) {
  reset();
  try {
    states_ = CompiledStates(whole);
  } catch (const std::length_error&) {
    reset();
    return false;
  }
  const pugi::xml_node first = firstElementNamed(whole, "State");
  std::vector<pugi::xml_node> path;
  for (pugi::xml_node above = first.parent(); above && above != whole; above = above.parent())
    path.insert(path.begin(), above);
  copyAroundStates(whole, *this, path, first);
  return true;
}

std::optional<bool> CompiledScript::loadInParts(const QString& strPath) {
  QFile file(strPath);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  std::optional<PreparedXml> prepared = PreparedXml::read(file);
  if (!prepared || prepared->size() == 0) return std::nullopt;
  char* const text = prepared->data();
  const std::optional<StateRun> run = findStateRun(std::string_view(text, prepared->size()), kStatesPerPart);
  if (!run) return std::nullopt;

  // The rest of the document first, while its text is as read.
  std::string rest(text, run->begin);
  rest.append(text + run->end, prepared->size() - run->end);
  if (!bParsePreparedXml(*this, rest.data(), rest.size())) return std::nullopt;

  try {
    CompiledStates::Reader reader(states_, run->states);
    pugi::xml_document part;
    size_t at = run->begin;
    for (const size_t cut : run->cuts) {
      if (!part.load_buffer_inplace(text + at, cut - at, kCompiledParseOptions | pugi::parse_fragment,
                                    pugi::encoding_utf8))
        return std::nullopt;
      reader.addWalkFrom(part.child("State"));
      at = cut;
    }
    reader.finish();
  } catch (const std::length_error&) {
    reset();
    return false;
  }
  return true;
}

bool bLoadCompiledXml(CompiledScript& script, const QString& strPath) {
  script.reset();
  if (const std::optional<bool> loaded = script.loadInParts(strPath)) return *loaded;
  script.reset();
  pugi::xml_document whole;
  return bLoadCompiledXml(whole, strPath) && script.takeOver(whole);
}

bool bParseCompiledXml(CompiledScript& script, const QString& strText) {
  script.reset();
  pugi::xml_document whole;
  return bParseCompiledXml(whole, strText) && script.takeOver(whole);
}

}  // namespace vxa
