#pragma once
// Everything a compile run works on, handed in by the main window: the
// model and its lists, the editor languages, the server, the runner of the
// server-side compile, the window side, and the program-wide variables the
// run reads and writes.
#include <QString>
#include <QStringList>

namespace vxa {

class CompileHost;
class CompileRunner;
class EditorLanguage;
class Grid;
class RelatedFiles;
class ScriptModel;
class ServerFiles;

// References to the program-wide variables of a run.
struct CompileVariables {
  const QString& strCurrentScriptPath;
  QString& strCurrentPhrasePath;
  const QString& strLanguage;
  const QString& strConversationRoot;
  int& iErrorCount;
  QStringList& arrPhraseServerFiles;
};

struct CompileJob {
  ScriptModel& model;
  Grid& gridList;
  Grid& gridError;
  RelatedFiles& related;
  EditorLanguage& lang;
  EditorLanguage& PhraseLang;
  ServerFiles& files;
  CompileRunner& runner;
  CompileHost& host;
  CompileVariables vars;
};

}  // namespace vxa
