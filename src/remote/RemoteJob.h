#pragma once
// One save, compile or transfer at a time. The program's waits for the
// server let events run, so a menu command can start a second one in the
// middle of the first: the two would then share the working copy, the
// compile's result files or the session. Such a second job is refused with
// a message; the running job's own steps (a save's upload, a compile's
// fetches) are part of it and go on.
#include "shell/CommandScope.h"

#include <QString>

namespace vxa {

class RemoteJob {
public:
  // Begins the job described by what ("saving /opt/x.vxa"), unless another
  // job runs that this call is not part of.
  explicit RemoteJob(const QString& what);
  ~RemoteJob();
  RemoteJob(const RemoteJob&) = delete;
  RemoteJob& operator=(const RemoteJob&) = delete;

  bool refused() const { return refused_; }
  // What to tell the user about a refused job.
  QString refusalText() const { return refusal_; }
  // Tells the user why a refused job was not started. True when it was
  // refused, so the caller returns: if (job.refusedAndShown()) return;
  bool refusedAndShown() const;

  // True while any job runs.
  static bool running();

private:
  // A job started outside the command path is a command of its own: what
  // it says once (the connection being down) it says once.
  CommandScope command_;
  bool refused_ = false;
  bool outermost_ = false;
  QString refusal_;
};

}  // namespace vxa
