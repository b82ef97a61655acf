#pragma once
// What happens to the documents of the editor tabs, announced to whoever
// follows them. Opening, saving and the extra tabs only announce; the
// compile, the phrase languages, the state views, the grammars and the
// window connect themselves to what they need, so the documents never learn
// who listens. Each announcement is made as one step of the work that makes
// it: a listener that fails is reported as a failure of that step, and the
// steps after it still run.
#include <QObject>
#include <QString>

namespace vxa {

class Documents : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;

signals:
  // Tab 1 gets a new document: the phrase server of the one before goes.
  void phraseServerClosing();
  // No phrase server is open until a compile finds one again.
  void phraseServerCleared();
  // The document in tab 1 has no compiled states: what showed them empties.
  void statesCleared();
  // Tab 1 holds nothing with states (nothing fetched, or a file that is no
  // conversation): their views hide.
  void statesHidden();
  // A conversation script of more than a few characters is in tab 1.
  void scriptOpened();
  // The files the script includes or inherits are open in their tabs too.
  void includesOpened();
  // An included file's mirror copy has just been taken from the server.
  void includeFetched(const QString& localPath);
  // An open ended, whatever it found: the window lays itself out again.
  void openFinished();
  // Editors of extra files joined the tabs: they take the window's
  // margin settings.
  void extraEditorsAdded();
  // The extra tabs were opened again from the script's lists.
  void extraTabsOpened();
};

}  // namespace vxa
