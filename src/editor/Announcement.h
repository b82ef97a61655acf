#pragma once
// One kind of news about the documents, with what it is about. Listeners
// register here rather than on a Qt signal: the step that makes the news
// calls each listener in turn inside its own error handling, so a listener
// that fails is reported as a failure of that step, the listeners after it
// still hear the news, and no exception ever crosses a signal emission
// (which Qt does not support).
#include "platform/errorstep.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <utility>
#include <vector>

namespace vxa {

template <typename... About>
class Announcement {
public:
  using Listener = std::function<void(const About&...)>;

  // The listener hears the news made while `owner` lives, as a Qt
  // connection with a context object does; without an owner, as long as
  // the announcement lives.
  void listen(QObject* owner, Listener listener) {
    listeners_.push_back({owner, owner != nullptr, std::move(listener)});
  }

  // Tells every listener, each as a step of `where`: a failure is reported
  // with that procedure's name and the next listener is told all the same.
  // False when any listener failed.
  bool announce(const ProcedureName& where, const About&... about) const {
    // A listener that registers another does not change who hears this one.
    const std::vector<Entry> listeners = listeners_;
    bool allHeard = true;
    for (const Entry& entry : listeners) {
      if (entry.owned && !entry.owner) continue;
      if (!runStep(where, [&] { entry.listener(about...); })) allHeard = false;
    }
    return allHeard;
  }

private:
  struct Entry {
    QPointer<QObject> owner;
    bool owned;
    Listener listener;
  };
  std::vector<Entry> listeners_;
};

}  // namespace vxa
