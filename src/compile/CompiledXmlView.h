#pragma once
// "Show raw XML for script": the open conversation is recompiled and the
// fresh compiled XML is shown, never the result of an earlier compile.
#include <QString>

namespace vxa {

inline const QString kNoScriptFileLoadedText = QStringLiteral("no script file loaded");
inline const QString kXmlNotGeneratedText =
    QStringLiteral("XML could not be generated, check the syntax of the script.");

// What the command asks of the main window.
class CompiledXmlViewHost {
public:
  virtual ~CompiledXmlViewHost() = default;
  // The active editor has unsaved changes and a save may start now (no
  // other document command is running): what the Save button shows.
  virtual bool bUnsavedEdits() = 0;
  // SaveFile with archiving for the active tab.
  virtual void saveActiveFile() = 0;
  virtual QString strCurrentScriptPath() = 0;
  // The full check: saves, compiles on the server, fetches the XML.
  virtual void CheckScriptSyntax() = 0;
  // Shows a local file read-only.
  virtual void showReadOnly(const QString& path) = 0;
};

void GetXML(CompiledXmlViewHost& host);

}  // namespace vxa
