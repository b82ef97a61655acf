#include "scriptmodel/CompiledStates.h"

#include "scriptmodel/CompiledXml.h"

#include <cstring>
#include <stdexcept>
#include <string_view>

namespace vxa {
namespace {

using Text = CompiledStates::Text;

// Whether two texts of a document are equal; they are short, and a call to
// strcmp for each would cost more than the comparison.
inline bool sameText(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

inline size_t hashOf(std::string_view bytes) { return std::hash<std::string_view>{}(bytes); }

// The first slot count of a table for `entries` at most half full.
size_t slotsFor(size_t entries) {
  size_t count = 16;
  while (count < entries * 2) count *= 2;
  return count;
}

}  // namespace

// The texts of one read, each held once. Open addressing over the held
// texts themselves, so a text met again costs a hash and one comparison.
class CompiledStates::Reader::TextPool {
public:
  explicit TextPool(std::string& texts) : texts_(texts), slots_(slotsFor(1024)) {}

  Text add(const pugi::xml_attribute& attribute) {
    return attribute ? add(std::string_view(attribute.value())) : CompiledStates::kMissing;
  }
  // The same for a text that mostly repeats the one before it (a type, a
  // file, an event): that one is compared first.
  Text add(const pugi::xml_attribute& attribute, Text& last) {
    if (attribute && last != CompiledStates::kMissing && sameText(texts_.data() + last, attribute.value())) return last;
    const Text text = add(attribute);
    if (text != CompiledStates::kMissing) last = text;
    return text;
  }

private:
  // A held text and its hash; most slots a lookup passes hold another
  // text, told apart by the hash without reading the text.
  struct Slot {
    Text textPlusOne = 0;  // 0: free
    std::uint32_t hash = 0;
  };

  Text add(std::string_view text) {
    const std::uint32_t hash = std::uint32_t(hashOf(text));
    size_t slot = hash & (slots_.size() - 1);
    for (; slots_[slot].textPlusOne; slot = (slot + 1) & (slots_.size() - 1)) {
      if (slots_[slot].hash != hash) continue;
      const Text held = slots_[slot].textPlusOne - 1;
      const char* bytes = texts_.data() + held;
      if (std::strncmp(bytes, text.data(), text.size()) == 0 && bytes[text.size()] == '\0') return held;
    }
    // The last offset must stay below kMissing, which marks no text.
    if (texts_.size() + text.size() + 2 >= size_t(CompiledStates::kMissing))
      throw std::length_error("compiled script texts");
    const Text added = Text(texts_.size());
    texts_.append(text);
    texts_.push_back('\0');
    slots_[slot] = {added + 1, hash};
    if (++count_ * 2 > slots_.size()) grow();
    return added;
  }

  void grow() {
    std::vector<Slot> table(slots_.size() * 2);
    for (const Slot& entry : slots_) {
      if (!entry.textPlusOne) continue;
      size_t slot = entry.hash & (table.size() - 1);
      while (table[slot].textPlusOne) slot = (slot + 1) & (table.size() - 1);
      table[slot] = entry;
    }
    slots_ = std::move(table);
  }

  std::string& texts_;
  std::vector<Slot> slots_;
  size_t count_ = 0;
};

namespace {

// The attributes of a State that are kept, found in one pass over its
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

}  // namespace

CompiledStates::CompiledStates(const pugi::xml_document& document) {
  Reader reader(*this);
  reader.addWalkFrom(firstElementNamed(document, "State"));
  reader.finish();
}

CompiledStates::Reader::Reader(CompiledStates& states, size_t expectedStates) : states_(states) {
  states_ = CompiledStates();
  pool_ = std::make_unique<TextPool>(states_.texts_);
  states_.states_.reserve(expectedStates);
  states_.firstTransition_.reserve(expectedStates + 1);
}

CompiledStates::Reader::~Reader() = default;

void CompiledStates::Reader::addWalkFrom(pugi::xml_node element) {
  TextPool& pool = *pool_;
  LastTexts& last = last_;
  for (; element; element = element.next_sibling("State")) {
    const StateAttributes attributes(element);
    State state;
    state.name = pool.add(attributes.name);
    state.type = pool.add(attributes.type, last.type);
    state.file = pool.add(attributes.file, last.file);
    state.gosub = pool.add(attributes.gosub, last.gosub);
    state.goTo = pool.add(attributes.goTo, last.goTo);
    state.phraseid = pool.add(attributes.phraseid);
    state.hasLine = bool(attributes.line);
    if (state.hasLine) state.line = attributeNumber(attributes.line);
    states_.firstTransition_.push_back(std::uint32_t(states_.transitions_.size()));
    if (const pugi::xml_node list = element.child("Transitions")) {
      state.hasTransitions = true;
      for (pugi::xml_node child = list.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
          states_.transitions_.push_back({pool.add(child.attribute("event"), last.event), pool.add(child.attribute("state"))});
    }
    states_.states_.push_back(state);
  }
}

void CompiledStates::Reader::finish() {
  CompiledStates& s = states_;
  s.firstTransition_.push_back(std::uint32_t(s.transitions_.size()));
  // Held for as long as the script is loaded: no room to spare.
  s.states_.shrink_to_fit();
  s.firstTransition_.shrink_to_fit();
  s.transitions_.shrink_to_fit();
  s.texts_.shrink_to_fit();

  s.byName_.assign(slotsFor(s.states_.size()), 0);
  const size_t mask = s.byName_.size() - 1;
  for (size_t i = 0; i < s.states_.size(); ++i) {
    const char* name = s.utf8(s.states_[i].name);
    size_t slot = hashOf(name) & mask;
    bool known = false;
    for (; s.byName_[slot] && !known; slot = (slot + 1) & mask)
      known = sameText(s.utf8(s.states_[s.byName_[slot] - 1].name), name);
    if (!known) s.byName_[slot] = std::uint32_t(i + 1);
  }
}

std::span<const CompiledStates::Transition> CompiledStates::transitionsOf(qsizetype i) const {
  const std::uint32_t first = firstTransition_[size_t(i)];
  return {transitions_.data() + first, firstTransition_[size_t(i) + 1] - first};
}

qsizetype CompiledStates::find(QStringView name) const {
  if (byName_.empty()) return -1;
  const QByteArray wanted = name.toUtf8();
  const size_t mask = byName_.size() - 1;
  for (size_t slot = hashOf(std::string_view(wanted.constData(), size_t(wanted.size()))) & mask; byName_[slot];
       slot = (slot + 1) & mask) {
    const qsizetype state = qsizetype(byName_[slot]) - 1;
    if (sameText(utf8(states_[size_t(state)].name), wanted.constData())) return state;
  }
  return -1;
}

qsizetype CompiledStates::findWithTransitions(QStringView name) const {
  const qsizetype first = find(name);
  if (first < 0 || states_[size_t(first)].hasTransitions) return first;
  // Rare: an earlier state of the name lacks the element. Texts are held
  // once, so a later state of the name holds the same text, or none for a
  // missing name that reads as "".
  const Text text = states_[size_t(first)].name;
  const bool empty = !*utf8(text);
  for (size_t i = size_t(first) + 1; i < states_.size(); ++i) {
    const State& state = states_[i];
    if (state.hasTransitions && (state.name == text || (empty && !*utf8(state.name)))) return qsizetype(i);
  }
  return -1;
}

}  // namespace vxa
