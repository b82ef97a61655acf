#pragma once
// The states of a compiled script, kept in a few flat arrays rather than as
// document nodes: a large conversation has tens of thousands of states, and
// as a document each costs well over a kilobyte of nodes, attributes and
// text that no reader looks at again. Kept are what the state list, the
// tree, the jumps and the references read: a state's name, type, file,
// line, gosub, goto and phraseid attributes (the first of each name, as a
// lookup by name finds it) and the event and state attributes of the
// element children of its first Transitions element.
//
// The states are those the walk of the compiled document meets: the first
// State element in document order and its following siblings named State.
// Every text is held once, as UTF-8, however many states repeat it.
#include <QString>
#include <QStringView>
#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vxa {

class CompiledStates {
public:
  // A text of the document: where it starts among the held texts.
  using Text = std::uint32_t;
  // The text of an attribute the element lacks; it reads as "".
  static constexpr Text kMissing = ~Text(0);

  struct Transition {
    Text event = kMissing;
    Text state = kMissing;
  };

  struct State {
    Text name = kMissing, type = kMissing, file = kMissing, gosub = kMissing, goTo = kMissing, phraseid = kMissing;
    // The line attribute's number as attributeNumber reads it; only when
    // hasLine.
    long long line = 0;
    bool hasLine = false;
    // Whether the state has a Transitions element (it may have no children).
    bool hasTransitions = false;
  };

  CompiledStates() = default;
  // Reads the states of a compiled document.
  explicit CompiledStates(const pugi::xml_document& document);

  // Reads states a part of the document at a time: the walks of all parts
  // in turn make up the states, then finish() indexes them. A script too
  // large to hold (4 GiB of texts) throws std::length_error.
  class Reader {
  public:
    explicit Reader(CompiledStates& states, size_t expectedStates = 0);
    ~Reader();
    // The State element and its following siblings named State.
    void addWalkFrom(pugi::xml_node state);
    void finish();

  private:
    class TextPool;
    // The texts last read of the attributes that mostly repeat.
    struct LastTexts {
      Text type = kMissing, file = kMissing, gosub = kMissing, goTo = kMissing, event = kMissing;
    };
    CompiledStates& states_;
    std::unique_ptr<TextPool> pool_;
    LastTexts last_;
  };

  qsizetype size() const { return qsizetype(states_.size()); }
  bool isEmpty() const { return states_.empty(); }
  const State& operator[](qsizetype i) const { return states_[size_t(i)]; }
  // The children of the state's first Transitions element, in order.
  std::span<const Transition> transitionsOf(qsizetype i) const;

  // A held text as UTF-8; "" for kMissing.
  const char* utf8(Text text) const { return text == kMissing ? "" : texts_.data() + text; }
  QString text(Text text) const { return QString::fromUtf8(utf8(text)); }

  // The first state of exactly that name, or -1.
  qsizetype find(QStringView name) const;
  // The first state of that name that has a Transitions element, or -1:
  // where a lookup of the state's transitions by name lands.
  qsizetype findWithTransitions(QStringView name) const;

private:
  std::vector<State> states_;
  // Each state's first transition; one more entry closes the last state's.
  std::vector<std::uint32_t> firstTransition_;
  std::vector<Transition> transitions_;
  // The texts, each followed by a zero byte.
  std::string texts_;
  // Open addressing by name: a state's index plus one in the slot where its
  // name lands, 0 for a free slot; the first state of a name only.
  std::vector<std::uint32_t> byName_;
};

}  // namespace vxa
