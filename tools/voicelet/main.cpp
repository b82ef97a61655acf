// Voicelet -- TEXT
// Renders TEXT as speech into "tmpTTSWav.wav" in the program folder (the
// folder of this program, or VXA_PROGRAM_FOLDER). TEXT is data, whatever it
// looks like: it comes after "--", the toolkit is never shown it (Qt takes
// arguments such as -qmljsdebugger=... as its own), and it goes to espeak-ng
// on its standard input, so no text is ever read as an option or a command.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <csignal>
#include <cstring>
#include <sys/prctl.h>

namespace {
constexpr int kTimeLimitMs = 30000;

// The helper dies with this program: ended by a stop, it must not leave
// its helper writing on (or a zombie behind).
void endsWithThisProgram(QProcess& process) {
  process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

int fail(const QString& text) {
  QTextStream(stderr) << "Voicelet: " << text << '\n';
  return 1;
}

// Whether the wave on disk is as long as its own header says: a disk that
// filled up under the speech leaves a shorter file behind.
bool waveWhole(const QString& path) {
  QFile wave(path);
  if (!wave.open(QIODevice::ReadOnly)) return false;
  const QByteArray header = wave.read(8);
  if (header.size() != 8 || !header.startsWith("RIFF")) return false;
  quint32 declared = 0;
  for (int i = 7; i >= 4; --i) declared = (declared << 8) | quint8(header[i]);
  return qint64(declared) + 8 == wave.size();
}
}  // namespace

int main(int argc, char** argv) {
  // The toolkit sees the program's name alone.
  int toolkitArgc = 1;
  QCoreApplication app(toolkitArgc, argv);
  if (argc != 3 || std::strcmp(argv[1], "--") != 0) return fail(QStringLiteral("usage: Voicelet -- TEXT"));
  const QByteArray text = argv[2];
  QString folder = qEnvironmentVariable("VXA_PROGRAM_FOLDER");
  if (folder.isEmpty()) folder = QCoreApplication::applicationDirPath();
  const QString output = folder + QStringLiteral("/tmpTTSWav.wav");
  QFile::remove(output);

  QProcess speech;
  endsWithThisProgram(speech);
  speech.start(QStringLiteral("espeak-ng"), {QStringLiteral("--stdin"), QStringLiteral("-w"), output});
  if (!speech.waitForStarted(kTimeLimitMs)) return fail(QStringLiteral("espeak-ng could not be started"));
  speech.write(text);
  speech.closeWriteChannel();
  if (!speech.waitForFinished(kTimeLimitMs)) {
    speech.kill();
    speech.waitForFinished();
    QFile::remove(output);
    return fail(QStringLiteral("espeak-ng did not finish in time"));
  }
  if (speech.exitStatus() != QProcess::NormalExit || speech.exitCode() != 0 || !QFile::exists(output))
    return fail(QStringLiteral("espeak-ng failed: ") + QString::fromLocal8Bit(speech.readAllStandardError()));
  if (!waveWhole(output)) {
    QFile::remove(output);
    return fail(QStringLiteral("cannot write ") + output);
  }
  return 0;
}
