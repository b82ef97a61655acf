#include "opensshsession.h"
#include "opensshlogin.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace bench {
namespace {

constexpr int kStepTimeoutMs = 600000;

// The mark's line starts with this and goes on with the mark's number and
// the shell's last exit status (always 0 for sftp, whose failures show on
// its error output). The command writes it with "%s" in place of the second
// "-", so the command line, should a client echo it, never reads as a mark.
QByteArray markStart(int n) { return "VXA-MARK--" + QByteArray::number(n) + "-"; }
QByteArray markCommand(OpenSshSession::Client client, int n) {
  const QByteArray format = "'VXA-MARK-%s" + QByteArray::number(n) + "-%s-END\\n'";
  return client == OpenSshSession::Client::Sftp ? "!printf " + format + " - 0\n" : "printf " + format + " - \"$?\"\n";
}

}  // namespace

OpenSshSession::OpenSshSession(Client client, const vxa::SshEndpoint& endpoint, const QString& scratch,
                               const QString& cipher)
    : client_(client) {
  process_.setProcessEnvironment(askpassEnvironment(scratch, endpoint.password));
  const QString user = endpoint.user + "@" + endpoint.host;
  const QStringList options = connectionOptions(endpoint, scratch, cipher);
  const bool sftp = client == Client::Sftp;
  process_.setProgram(sftp ? "sftp" : "ssh");
  // Batch mode would refuse a password login: the login alone is left to
  // the askpass helper (the first value of an option holds).
  process_.setArguments(options + (sftp ? QStringList{"-o", "BatchMode=no", "-b", "-", user}
                                        : QStringList{"-T", user, "sh"}));
}

OpenSshSession::~OpenSshSession() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.write(client_ == Client::Sftp ? "quit\n" : "exit\n");
  process_.closeWriteChannel();
  if (!process_.waitForFinished(10000)) {
    process_.kill();
    process_.waitForFinished();
  }
}

bool OpenSshSession::launch() {
  process_.start();
  if (!process_.waitForStarted()) {
    std::fprintf(stderr, "%s did not start\n", qPrintable(process_.program()));
    return false;
  }
  write(QString());
  return true;
}

bool OpenSshSession::awaitStart() { return awaitMark(); }

void OpenSshSession::write(const QString& lines) {
  QByteArray step = lines.toUtf8();
  if (!step.isEmpty() && !step.endsWith('\n')) step += '\n';
  step += markCommand(client_, ++marks_);
  process_.write(step);
}

double OpenSshSession::run(const QString& lines) {
  QElapsedTimer clock;
  clock.start();
  write(lines);
  if (!awaitMark()) return -1;
  return clock.nsecsElapsed() / 1e9;
}

// Reads up to the mark of the last step; the text before it is the step's
// output. Fails on any error output, a shell status other than 0, or the
// client's end.
bool OpenSshSession::awaitMark() {
  const QByteArray start = markStart(marks_);
  output_.clear();
  for (;;) {
    const QByteArray errors = process_.readAllStandardError().trimmed();
    if (!errors.isEmpty()) {
      std::fprintf(stderr, "%s: %s\n", qPrintable(process_.program()), errors.constData());
      return false;
    }
    const qsizetype at = pending_.indexOf(start);
    const qsizetype end = at < 0 ? -1 : pending_.indexOf("-END\n", at);
    if (end >= 0) {
      // What the client reported before the mark is in its error output by now.
      if (const QByteArray late = process_.readAllStandardError().trimmed(); !late.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(process_.program()), late.constData());
        return false;
      }
      output_ = pending_.left(at);
      const QByteArray status = pending_.mid(at + start.size(), end - at - start.size());
      pending_.remove(0, end + 5);
      if (status == "0") return true;
      std::fprintf(stderr, "%s: a command ended with status %s\n", qPrintable(process_.program()), status.constData());
      return false;
    }
    if (process_.state() == QProcess::NotRunning || !process_.waitForReadyRead(kStepTimeoutMs)) {
      std::fprintf(stderr, "%s stopped before it ran its lines: %s\n", qPrintable(process_.program()),
                   process_.readAllStandardError().constData());
      return false;
    }
    pending_ += process_.readAllStandardOutput();
  }
}

double firstRunSeconds(OpenSshSession& session, const QString& lines) {
  if (!session.start()) return -1;
  const double mark = session.client() == OpenSshSession::Client::Sftp ? session.run(QString()) : 0;
  const double total = mark < 0 ? -1 : session.run(lines);
  return total < 0 ? -1 : std::max(0.0, total - mark);
}

}  // namespace bench
