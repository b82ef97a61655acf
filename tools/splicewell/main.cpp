// Splicewell IN... OUT
// Joins the input waves, in order, into one wave at OUT. Inputs of mixed
// rates and channel counts are first converted to one format, since sox
// joins only alike files. Only absolute paths of existing regular files are
// taken as inputs, and sox gets --no-glob: an input named "|program" or
// holding wildcards must never make sox run or expand anything.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <csignal>
#include <sys/prctl.h>

namespace {
constexpr int kTimeLimitMs = 60000;
const QStringList kFormat = {QStringLiteral("-r"), QStringLiteral("16000"), QStringLiteral("-c"),
                             QStringLiteral("1"),  QStringLiteral("-b"),    QStringLiteral("16")};

// The helper dies with this program: ended by a stop, it must not leave
// its helper writing on (or a zombie behind).
void endsWithThisProgram(QProcess& process) {
  process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

int fail(const QString& text) {
  QTextStream(stderr) << "Splicewell: " << text << '\n';
  return 1;
}

bool sox(const QStringList& arguments, QString* error) {
  QProcess process;
  endsWithThisProgram(process);
  process.start(QStringLiteral("sox"), QStringList{QStringLiteral("--no-glob")} + arguments);
  if (!process.waitForStarted(kTimeLimitMs)) {
    *error = QStringLiteral("sox could not be started");
    return false;
  }
  if (!process.waitForFinished(kTimeLimitMs)) {
    process.kill();
    process.waitForFinished();
    *error = QStringLiteral("sox did not finish in time");
    return false;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    *error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return false;
  }
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() < 2) return fail(QStringLiteral("usage: Splicewell IN... OUT"));
  const QString output = args.last();
  if (!QFileInfo(output).isAbsolute()) return fail(QStringLiteral("the output must be an absolute path"));
  QStringList inputs = args.mid(0, args.size() - 1);
  for (const QString& input : inputs) {
    const QFileInfo info(input);
    if (!info.isAbsolute() || !info.isFile()) return fail(QStringLiteral("not an existing file: ") + input);
  }
  QTemporaryDir work;
  if (!work.isValid()) return fail(QStringLiteral("no working folder"));
  QStringList converted;
  QString error;
  for (int i = 0; i < inputs.size(); ++i) {
    const QString part = work.filePath(QStringLiteral("part%1.wav").arg(i));
    if (!sox(QStringList{inputs[i]} + kFormat + QStringList{part}, &error)) return fail(inputs[i] + ": " + error);
    converted << part;
  }
  const QString joined = work.filePath(QStringLiteral("joined.wav"));
  if (!sox(converted + QStringList{joined}, &error)) return fail(error);
  QFile::remove(output);
  // The copy's last buffered bytes can be lost on a full disk without a
  // word; what the disk holds is what counts.
  if (!QFile::copy(joined, output) || QFileInfo(output).size() != QFileInfo(joined).size()) {
    QFile::remove(output);
    return fail(QStringLiteral("cannot write ") + output);
  }
  return 0;
}
