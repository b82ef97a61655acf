// PhraseRunner: the phrase tester's script engine, in a process of its own.
// The IDE starts it, sends requests over standard input (load code, run a
// phrase, a statement typed at a break) and answers its host calls (the
// output pane, the property bag, questions). A phrase that crashes or hangs
// the engine ends only this process. See platform/childscriptengine.h.
#include "RunnerChannel.h"

#include "phrasetester/PhraseRun.h"
#include "phrasetester/RunnerCalls.h"
#include "phrasetester/classMyExts.h"
#include "platform/errorstep.h"
#include "platform/process.h"
#include "platform/runnerframes.h"
#include "platform/sanitizedbuild.h"
#include "platform/scriptengine.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>


using namespace vxa;
using namespace vxa::runner;

namespace {

// The most address space the runner may take: a phrase that allocates
// without end fails here, alone. A runner that loaded a program and ran a
// phrase peaks near 256 MB (thread stacks and the engine's reserved heap);
// the bound leaves eight times that. The address sanitizer reserves
// terabytes of shadow memory, so a sanitized build has no bound.
// VXA_RUNNER_ADDRESS_SPACE_MB sets another bound (tests use a small one).
constexpr rlim_t kAddressSpaceBytes = rlim_t(2) << 30;

void boundMemory() {
#ifndef VXA_ADDRESS_SANITIZED
  if (const char* set = std::getenv("VXA_RUNNER_ADDRESS_SPACE_MB")) {
    const rlim_t mb = std::strtoull(set, nullptr, 10);
    if (mb > 0) {
      const rlimit bound{mb << 20, mb << 20};
      setrlimit(RLIMIT_AS, &bound);
      return;
    }
  }
  const rlimit bound{kAddressSpaceBytes, kAddressSpaceBytes};
  setrlimit(RLIMIT_AS, &bound);
#endif
}

class Runner {
public:
  Runner()
      : channel_([this] {
          std::lock_guard lock(engineMutex_);
          engine_.interrupt();
        }),
        host_([this](const QString& m, const QVariantList& a) { return callIDE(m, a); }, engine_),
        exts_(host_) {
    setInteraction(std::make_shared<phrasetester::RemoteInteraction>(
        [this](const QString& m, const QVariantList& a) { return callIDE(m, a); }));
  }

  int serve() {
    while (auto frame = channel_.take())
      if (Frame(frame->value(0).toInt()) == Frame::Request) answer(*frame);
    return 0;
  }

private:
  // One call to the IDE; requests it makes meanwhile (statements typed at
  // a break) are served before its answer comes, each timed alone by the
  // engine with a limit of its own. The clock of the limit stands while the
  // call waits; the answer then says how long the IDE's boxes and forms
  // waited for the user, and the rest of the wait (the IDE's work, drawing,
  // the messages between us) less the requests served is counted as the
  // run's, as the IDE counts it.
  QVariant callIDE(const QString& method, const QVariantList& arguments) {
    if (!channel_.write({int(Frame::HostCall), method, arguments}))
      throw phrasetester::HostCallRefused(errnum::kInvalidCall,
                                          overTheBoundText(QStringLiteral("The host call ") + method));
    QElapsedTimer waiting;
    waiting.start();
    qint64 servedNs = 0;  // requests served meanwhile: timed on their own, not the run's
    const ScriptEngine::WatchdogPause pause(engine_);
    while (auto frame = channel_.take()) {
      const Frame kind = Frame(frame->value(0).toInt());
      if (kind == Frame::Request) {
        QElapsedTimer serving;
        serving.start();
        answer(*frame);
        servedNs += serving.nsecsElapsed();
      } else if (kind == Frame::HostReply) {
        const qint64 usersNs = frame->value(4).toLongLong() * 1000000;
        charge(waiting.nsecsElapsed() - usersNs - servedNs);
        if (const int number = frame->value(2).toInt()) throw RuntimeError(number, frame->value(3).toString());
        return frame->value(1);
      }
    }
    endWithEverythingStarted();  // the IDE is gone
  }

  // A host call takes well under a millisecond, and the clock is charged
  // in whole ones: what is left over is carried to the next call, so a
  // flood of calls is charged all of its time.
  void charge(qint64 nanoseconds) {
    chargeCarryNs_ += std::max<qint64>(0, nanoseconds);
    const qint64 ms = chargeCarryNs_ / 1000000;
    if (ms == 0) return;
    chargeCarryNs_ -= ms * 1000000;
    engine_.chargeClock(ms);
  }

  void answer(const QVariantList& frame) {
    const QString method = frame.value(1).toString();
    const QVariantList a = frame.value(2).toList();
    host_.apply(frame.value(3), exts_);
    QVariant result;
    bool failed = false;
    ScriptError error;
    try {
      result = handle(method, a, error);
    } catch (const ScriptFailure& failure) {
      failed = true;
      error = failure.error();
    } catch (const std::exception& e) {
      failed = true;
      error = {kScriptErrorThrown, QString::fromLocal8Bit(e.what()), {}, 0};
    }
    // Returned text and error descriptions are cut to fit; anything else
    // too long for the IDE fails the request instead of reaching it.
    if (channel_.write(QVariantList{int(Frame::Reply), result, failed} + errorFields(error))) return;
    const ScriptError tooLong{kScriptErrorThrown, overTheBoundText(QStringLiteral("The answer to ") + method), {}, 0};
    if (!channel_.write(QVariantList{int(Frame::Reply), QVariant(), true} + errorFields(tooLong))) std::exit(1);
  }

  QVariant handle(const QString& m, const QVariantList& a, ScriptError& error) {
    if (m == request::kReset) {
      std::lock_guard lock(engineMutex_);
      engine_.reset();
      pauses_.clear();
    } else if (m == request::kAddHostObject) {
      if (a.value(0).toString() == QLatin1String("Blah")) engine_.addObject(QStringLiteral("Blah"), &exts_, true);
    } else if (m == request::kAddCode || m == request::kAddFunction) {
      const bool added = m == request::kAddCode
                             ? engine_.addCode(a.value(0).toString(), a.value(1).toString(), a.value(2).toInt())
                             : engine_.addFunction(a.value(0).toString(), a.value(1).toString(), a.value(2).toInt());
      if (!added) error = engine_.lastError();
      return added;
    } else if (m == request::kSetTimeLimit) {
      engine_.setTimeLimit(a.value(0).toInt());
    } else if (m == request::kProcedures) {
      QVariantList list;
      for (const ScriptProcedure& p : engine_.procedures()) list.append(QVariant(QVariantList{p.name, p.numArgs}));
      return list;
    } else if (m == request::kFunctionSource) {
      return engine_.functionSource(a.value(0).toString());
    } else if (m == request::kEval) {
      return plainValue(engine_.eval(a.value(0).toString()));
    } else if (m == request::kRun) {
      return plainValue(engine_.run(a.value(0).toString(), a.value(1).toList()));
    } else if (m == request::kExecuteStatement) {
      engine_.executeStatement(a.value(0).toString());
    } else if (m == request::kPauseClock) {
      pauses_.push_back(std::make_unique<ScriptEngine::WatchdogPause>(engine_));
    } else if (m == request::kResumeClock) {
      if (!pauses_.empty()) pauses_.pop_back();
    } else if (m == request::kRunProgram) {
      return runProgram(a.value(0).toString(), a.value(1).toStringList(), a.value(2).toInt());
    }
    return {};
  }

  // A program the run needs (the joiner): a stop ends the wait, and the
  // IDE then ends this process with everything it started.
  bool runProgram(const QString& program, const QStringList& arguments, int milliseconds) {
    try {
      const qint64 pid = startProgram(program, arguments);
      return waitForProcessWhile(pid, milliseconds, [this] { return !engine_.interrupted(); });
    } catch (const RuntimeError&) {
      return false;
    }
  }

  qint64 chargeCarryNs_ = 0;
  std::mutex engineMutex_;  // the reader thread's interrupt against a reset
  InProcessScriptEngine engine_;
  RunnerChannel channel_;
  phrasetester::RemoteHost host_;
  phrasetester::classMyExts exts_;
  std::vector<std::unique_ptr<ScriptEngine::WatchdogPause>> pauses_;
};

}  // namespace

int main(int argc, char** argv) {
  // The IDE's end (its parent-death signal) ends the runner's group.
  std::signal(SIGHUP, [](int) { endWithEverythingStarted(); });
  boundMemory();
  QCoreApplication app(argc, argv);
  Runner runner;
  return runner.serve();
}
