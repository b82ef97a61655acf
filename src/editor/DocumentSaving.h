#pragma once
// Saving the documents of the editor tabs. An editor's text goes to its
// working copy in the local mirror, an archive revision is kept when asked,
// and the working copy is uploaded with Unix line ends. A document counts
// as saved only once it has reached the server; until then its tab keeps
// the " *" mark.
#include "editor/EditingQuestions.h"
#include "editor/EditorTabStrip.h"

#include <QString>

namespace vxa {

class CodeEditor;
class ServerFiles;

// What a save asks of the main window.
class SaveHost : public virtual SaveMarks {
public:
  virtual ~SaveHost() = default;
  // A script without a file was saved under a new server path: tab 1 and
  // the window title name it from now on.
  virtual void scriptSavedAs(const QString& serverPath, const QString& fileName) = 0;
};

class DocumentSaving {
public:
  DocumentSaving(EditorTabStrip& tabs, CodeEditor& script, CodeEditor& phrase, ServerFiles& files, SaveHost& host)
      : tabs_(tabs), script_(script), phrase_(phrase), files_(files), host_(host) {}

  // Saves, archives (when asked) and uploads the selected tab's document.
  // False when it was not saved and uploaded; such an editor keeps its mark.
  bool SaveFile(bool bArchiveFile = true);
  // The same for the document of a tab.
  bool saveTab(int tab, bool archive);
  // The same for every modified document; false when any of them was not
  // saved and uploaded. A No to a read-only question ends the run.
  bool SaveAll(bool bArchive = true);

private:
  enum class Outcome { Saved, NotSaved, Stop };
  Outcome saveDocument(CodeEditor& editor, const QString& serverPath, bool archive, const QString& procedureName);
  Outcome saveScriptToNewServerPath(bool archive, const QString& procedureName);
  // A document without a server path: a script asks for one, the others
  // report the missing path.
  Outcome saveDocumentOf(TabDocument document, CodeEditor& editor, const QString& serverPath, bool archive,
                         const QString& procedureName);

  EditorTabStrip& tabs_;
  CodeEditor& script_;
  CodeEditor& phrase_;
  ServerFiles& files_;
  SaveHost& host_;
};

}  // namespace vxa
