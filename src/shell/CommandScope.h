#pragma once
// One user command from its start to its end, however deep its calls nest
// and however many steps it has. Some things are said once per command, not
// once per step that meets them (the connection to the server being down):
// the command's scope remembers what it has said. The one command path opens
// a scope around every handler; work started outside it (start-up, a test)
// opens its own.
#include <QString>

namespace vxa {

class CommandScope {
public:
  enum class Start {
    // Joins the command that runs already (a step of it), or starts one.
    JoinRunning,
    // Always a command of its own: what the user asked for by a click or a
    // key, which an event loop delivers, even in a modal window that a
    // running command opened.
    New,
  };
  explicit CommandScope(Start start = Start::JoinRunning);
  ~CommandScope();
  CommandScope(const CommandScope&) = delete;
  CommandScope& operator=(const CommandScope&) = delete;

  // Notes that `fact` holds for the running command. True the first time
  // within it, and always outside any command: the caller then says it.
  static bool noteFirstTime(const QString& fact);
  // Whether the running command has noted `fact`.
  static bool noted(const QString& fact);

private:
  bool outermost_ = false;
};

}  // namespace vxa
