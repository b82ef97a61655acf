#include "opensshsftp.h"
#include "opensshlogin.h"

#include <QElapsedTimer>
#include <QProcess>
#include <cstdio>

namespace bench {
namespace {

constexpr int kCommandTimeoutMs = 600000;

// The line sftp's local printf writes for mark n; the command line as sftp
// may echo it ("%s" in place of "-") does not read as the mark.
QByteArray markLine(int n) { return "VXA-MARK--" + QByteArray::number(n) + "-END"; }
QByteArray markCommand(int n) { return "!printf 'VXA-MARK-%s" + QByteArray::number(n) + "-END\\n' -\n"; }

}  // namespace

OpenSshSftp::OpenSshSftp(const vxa::SshEndpoint& endpoint, const QString& scratch, const QString& cipher)
    : endpoint_(endpoint), scratch_(scratch), cipher_(cipher) {}

bool OpenSshSftp::prepare() { return writeAskpass(scratch_); }

// Three marks around the command: the first two are apart by what one local
// printf costs sftp, the last two by the command and one more printf, so
// the command alone is their difference.
double OpenSshSftp::timedCommand(const QString& command) {
  QProcess sftp;
  sftp.setProcessEnvironment(askpassEnvironment(scratch_, endpoint_.password));
  sftp.start("sftp", connectionOptions(endpoint_, scratch_, cipher_) + QStringList{endpoint_.user + "@" + endpoint_.host});
  if (!sftp.waitForStarted()) return -1;
  sftp.write(markCommand(1) + markCommand(2) + command.toUtf8() + "\n" + markCommand(3) + "quit\n");
  sftp.closeWriteChannel();

  QElapsedTimer clock;
  clock.start();
  qint64 at[4] = {};
  QByteArray output;
  int next = 1;
  while (next <= 3) {
    const qsizetype found = output.indexOf(markLine(next));
    if (found >= 0) {
      at[next++] = clock.nsecsElapsed();
      output.remove(0, found + markLine(next - 1).size());
      continue;
    }
    if (sftp.state() == QProcess::NotRunning || !sftp.waitForReadyRead(kCommandTimeoutMs)) break;
    output += sftp.readAllStandardOutput();
  }
  sftp.waitForFinished(kCommandTimeoutMs);
  const QByteArray errors = sftp.readAllStandardError().trimmed();
  if (next <= 3 || !errors.isEmpty()) {
    std::fprintf(stderr, "sftp did not finish %s: %s\n", qPrintable(command), errors.constData());
    return -1;
  }
  return double((at[3] - at[2]) - (at[2] - at[1])) / 1e9;
}

}  // namespace bench
