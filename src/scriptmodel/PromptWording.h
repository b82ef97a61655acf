#pragma once
// The wording of a prompt: the "Text" of the wave's section in the prompt
// list ("prompt.ini") of the wave's folder on the server, read from its
// mirror copy.
#include <QHash>
#include <QString>

namespace vxa {

class ServerFiles;

// Every prompt folder's list has this name, in lower case.
inline const QString kPromptListName = QStringLiteral("prompt.ini");
inline const QString kNoPromptIniText = QStringLiteral("(error) - no PROMPT.INI file found at: ");
inline const QString kPromptIniNotCopiedText = QStringLiteral("Error - no INI file copied over");
inline const QString kPromptIniEmptyText = QStringLiteral("Error - INI file copied over is empty.");

// The server path of the prompt list that belongs to a wave: the wave's
// folder and "/prompt.ini".
QString strPromptListPath(const QString& strWavePath);
// The wave's section in that list: its file name less its last four
// characters (".wav").
QString strWaveSection(const QString& strWavePath);

// The wording for a wave's server path; "" when the list has none for the
// wave; the text "(error) - no PROMPT.INI file found at: " and the list's
// server path when the server has no list there. An existing mirror copy
// of the list is used as it is.
QString strFetchPromptWording(ServerFiles& files, const QString& strWavePath);

// The same answers for many waves at once, each prompt list looked for,
// fetched and read once: a window over thousands of prompts costs one
// reading of each list, not one per prompt.
class PromptWordingReader {
public:
  explicit PromptWordingReader(ServerFiles& files) : files_(files) {}
  QString wording(const QString& strWavePath);

private:
  struct List {
    QString fixed;  // the answer for every wave of a list that cannot be read
    bool readable = false;
    QHash<QString, QString> texts;  // by ini::sectionLookupName
  };
  List readList(const QString& listPath);

  ServerFiles& files_;
  QHash<QString, List> lists_;  // by the list's server path
};

}  // namespace vxa
