#pragma once
// The generated 5,000-state conversation of the benchmarks, compiled as the
// server's compiler writes it, and a server-files stand-in without a server.
#include "remote/LocalMirror.h"
#include "support/noserverfiles.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace bench {

constexpr int kStates = 5000;
constexpr int kTransitionsPerState = 4;  // 20,000 in all
inline const QString kScriptPath = QStringLiteral("/opt/quarnel/sombreline/share/tui/Big.vxa");
inline const QString kHeaderPath = QStringLiteral("/opt/quarnel/sombreline/share/tui/Big.vxh");

inline QString stateName(int i) { return QStringLiteral("State%1").arg(i, 5, 10, QLatin1Char('0')); }

// Every 50th state comes from a header, about a third of them name a
// phrase; state i leads to the four states after it, the last ones back
// to the first.
// The names come from `name` (by default "State00000" onwards).
inline QByteArray compiledConversation(int states = kStates, QString (*name)(int) = stateName) {
  QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  xml.reserve(qsizetype(states) * 500);
  xml += "<Script Name=\"" + kScriptPath.toUtf8() + "\" RootState=\"" + name(0).toUtf8() + "\" PhraseServer=\"Big\">\n";
  xml += "  <Macros>\n    <Macro name=\"MAX_RETRIES\">3</Macro>\n  </Macros>\n  <States>\n";
  const char* types[] = {"PlayPhrase", "Backend", "JavaState", "RunConversation"};
  for (int i = 0; i < states; ++i) {
    const QByteArray file = (i % 50 == 49 ? kHeaderPath : kScriptPath).toUtf8();
    xml += "    <State name=\"" + name(i).toUtf8() + "\" type=\"" + types[i % 4] + "\" file=\"" + file +
           "\" line=\"" + QByteArray::number(i * 7 + 3) + "\" gosub=\"\" goto=\"\"";
    if (i % 3 == 0) xml += " phraseid=\"Phrase" + QByteArray::number(i) + "\"";
    xml += ">\n      <Transitions>\n";
    for (int t = 0; t < kTransitionsPerState; ++t)
      xml += "        <Transition event=\"Event" + QByteArray::number(t) + "\" state=\"" +
             name((i + t + 1) % states).toUtf8() + "\" />\n";
    xml += "      </Transitions>\n    </State>\n";
  }
  xml += "  </States>\n</Script>\n";
  return xml;
}

// No server: files are "missing", the mirror mapping is the real one.
class NoServer : public vxa::test::NoServerFiles {
public:
  explicit NoServer(const QString& mirror) : mirror_(mirror) {}
  QString strGetLocalPathFromRemotePath(const QString& p) override { return vxa::mirrorPathFromServerPath(mirror_, p); }
  QString strGetRemotePathFromLocalPath(const QString& p) override { return vxa::serverPathFromMirrorPath(mirror_, p); }

private:
  QString mirror_;
};

// The compiled file written once into a temporary folder.
struct GeneratedFile {
  QTemporaryDir dir;
  QString xmlPath;
  QByteArray bytes;
  GeneratedFile() {
    xmlPath = dir.filePath(QStringLiteral("XMLConvCompile.XML"));
    bytes = compiledConversation();
    QFile file(xmlPath);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
  }
};

}  // namespace bench
