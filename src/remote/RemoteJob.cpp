#include "remote/RemoteJob.h"

#include "platform/forms.h"
#include "platform/interaction.h"

namespace vxa {
namespace {

struct Running {
  int nesting = 0;
  // The event-processing depth the outermost job began at: a job that
  // begins deeper was started by an event during one of its waits.
  int depth = 0;
  QString what;
};

Running& current() {
  static Running running;
  return running;
}

}  // namespace

RemoteJob::RemoteJob(const QString& what) {
  Running& job = current();
  const int depth = eventProcessingDepth();
  if (job.nesting > 0 && depth > job.depth) {
    refused_ = true;
    refusal_ = QStringLiteral("The server is still busy with %1, so %2 was not started. Please try again when it "
                              "has finished.")
                   .arg(job.what, what);
    return;
  }
  if (job.nesting == 0) {
    job.depth = depth;
    job.what = what;
    outermost_ = true;
  }
  ++job.nesting;
}

RemoteJob::~RemoteJob() {
  if (refused_) return;
  Running& job = current();
  --job.nesting;
  if (outermost_) job.what.clear();
}

bool RemoteJob::refusedAndShown() const {
  if (refused_) msgBox(refusal_);
  return refused_;
}

bool RemoteJob::running() { return current().nesting > 0; }

}  // namespace vxa
