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

// State names as authors write them, in an order that is not the sorted
// one (a list sorted after a load must do real work): a verb and a noun
// picked by a scramble of the number, in mixed case, and the number to keep
// them apart.
inline QString authoredStateName(int i) {
  static const char* const verbs[] = {"Play", "ask", "Check", "confirm", "Get", "Transfer", "Say", "Lookup"};
  static const char* const nouns[] = {"Greeting", "account", "Balance", "PIN", "menu", "Agent", "Date", "Amount"};
  const unsigned scramble = unsigned(i) * 2654435761u;
  return QStringLiteral("%1%2_%3")
      .arg(QLatin1String(verbs[(scramble >> 8) % 8]), QLatin1String(nouns[(scramble >> 16) % 8]))
      .arg((scramble >> 4) % 100000u * 7 + unsigned(i) % 7);
}

// The source of a conversation of that many states as an author writes it,
// seven lines a state, each leading to the two after it.
inline QByteArray conversationSource(int states, QString (*name)(int) = authoredStateName) {
  QString text = QStringLiteral("// generated\n[Conversation]\nRootState = %1\nPhraseServer = MainMenu\n\n").arg(name(0));
  for (int i = 0; i < states; ++i)
    text += name(i) + QStringLiteral(" = PlayPhrase\n{\n    Tones = 0\n    next = Event0, ") + name((i + 1) % states) +
            QStringLiteral("\n    next = Event1, ") + name((i + 2) % states) + QStringLiteral("\n}\n\n");
  return text.toUtf8();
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
