#pragma once
// "Show raw XML for script": the open conversation is recompiled and the
// fresh compiled XML is shown, never the result of an earlier compile.
#include <QString>
#include <functional>

namespace vxa {

inline const QString kNoScriptFileLoadedText = QStringLiteral("no script file loaded");
inline const QString kXmlNotGeneratedText =
    QStringLiteral("XML could not be generated, check the syntax of the script.");

// What the command asks of the main window.
struct CompiledXmlViewHost {
  // The active editor has unsaved changes and a save may start now (no
  // other document command is running): what the Save button shows.
  bool bUnsavedEdits = false;
  // SaveFile with archiving for the active tab.
  std::function<void()> saveActiveFile;
  std::function<QString()> strCurrentScriptPath;
  // The full check: saves, compiles on the server, fetches the XML.
  std::function<void()> CheckScriptSyntax;
  // Shows a local file read-only.
  std::function<void(const QString& path)> showReadOnly;
};

void GetXML(const CompiledXmlViewHost& host);

}  // namespace vxa
