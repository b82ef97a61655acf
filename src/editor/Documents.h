#pragma once
// What happens to the documents of the editor tabs, announced to whoever
// follows them. Opening, saving and the extra tabs only announce; the
// compile, the phrase languages, the state views, the grammars and the
// window listen for what they need, so the documents never learn who
// listens. Each piece of news carries what it is about and is told within
// the step that makes it: a listener that fails is reported as a failure of
// that step, and the other listeners and steps still run.
#include "editor/Announcement.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vxa {

class CodeEditor;

struct Documents {
  // Tab 1 gets a new document: the phrase server of the one before (its
  // server path, "" when none) goes.
  Announcement<QString> phraseServerClosing;
  // That phrase server is no longer open; none is until a compile finds one again.
  Announcement<QString> phraseServerCleared;
  // The document in tab 1 (its server path) has no compiled states: what
  // showed them empties.
  Announcement<QString> statesCleared;
  // Tab 1 holds nothing with states (nothing fetched, or a file that is no
  // conversation; its server path): their views hide.
  Announcement<QString> statesHidden;
  // A conversation script (its server path) is about to be fetched for tab
  // 1: its compile may go to the server while the file comes.
  Announcement<QString> scriptOpening;
  // A conversation script of more than a few characters is in tab 1: its
  // server path.
  Announcement<QString> scriptOpened;
  // The files the script (its server path) includes or inherits are open in
  // their tabs too.
  Announcement<QString> includesOpened;
  // An included file's mirror copy (its local path) has just been taken
  // from the server.
  Announcement<QString> includeFetched;
  // An open of a server path ended, whatever it found: the window lays
  // itself out again.
  Announcement<QString> openFinished;
  // Editors of extra files joined the tabs (the extra editors as they are
  // now): they take the window's margin settings.
  Announcement<QList<CodeEditor*>> extraEditorsAdded;
  // An editor for an extra tab was made after the window was laid out: the
  // window places it where the editor area is before anyone can see it.
  Announcement<CodeEditor*> editorMade;
  // The extra tabs were opened again from the script's lists: the server
  // paths they show.
  Announcement<QStringList> extraTabsOpened;
};

}  // namespace vxa
