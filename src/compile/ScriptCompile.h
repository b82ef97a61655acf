#pragma once
// The compile step of opening or checking a conversation: the server
// compiles the script in tab 1; counted errors fill the error grid and end
// the step; otherwise the compiled model is loaded, the phrase server found,
// opened and compiled with the common phrase server, and the related files
// collected.
#include <QString>

namespace vxa {

struct CompileJob;

inline const QString kCompilingCaption = QStringLiteral("Compiling scripts...");
inline const QString kNoPhraseServerFoundText =
    QStringLiteral("Error, could not find phrase server for this conversation script.");
// A script that compiles to no state at all: comments only, plain text.
inline const QString kNoConversationText =
    QStringLiteral("%1 holds no conversation states. It is open as text; it has no state list, tree or "
                   "phrase server.");
inline const QString kNoScriptLoadedText = QStringLiteral("no script file loaded");
inline const QString kNotCompilableText =
    QStringLiteral("The loaded file is not a .VXA, .VXX, .CS or .CSX file and can't be compiled.");

struct ScriptCompileOutcome {
  bool bTimedOut = false;        // the script compile never finished
  bool bErrorsCounted = false;   // the run ended at the error listing
  bool bModelLoaded = false;
  bool bNoConversation = false;  // the script compiled to no state at all
  bool bPhraseServerOpened = false;
  bool bPhraseTimedOut = false;  // a phrase-server compile never finished
  bool bConnectionDown = false;  // the server could not be reached: nothing was compiled
};

// The whole compile step for job.vars.strCurrentScriptPath, with the
// progress lines "Setting up remote call...", "Compiling VXA script...",
// "Parsing compiler output...", "Fetching phrase files...", "Compiling
// Common phrase file...", "Compiling phrase file..." and "Loading include
// and import files...". The state selected in the state list before the
// run is selected again afterwards when it still exists.
ScriptCompileOutcome CompileCurrentScript(CompileJob& job);

// Whether a server path names a file the server compiles (.cs, .csx, .vxa,
// .vxx in any case).
bool bIsCompilableScript(const QString& strPath);

// The status-bar verdict of a full check.
struct CompileVerdict {
  int beeps = 0;
  QString text;
};
CompileVerdict compileVerdict(const ScriptCompileOutcome& outcome, int iErrorCount, bool bErrorGridVisible);

}  // namespace vxa
