#pragma once
// Creates and sets up every code editor of the program, so that all of them
// start alike, and keeps the program-wide editor settings.
#include "platform/codeeditorprofile.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace vxa {

class CodeEditor;
class EditorLanguage;

struct EditorSetup {
  EditorLanguage* language = nullptr;
  int undoLimit = 100;
  bool readOnly = false;
  // Editors whose owner opens its own menu on a right press turn this off.
  bool builtInContextMenu = true;
};

class EditorFactory : public QObject {
  Q_OBJECT
public:
  explicit EditorFactory(QObject* parent = nullptr);

  // A new editor with the standard set-up, named as its window documents it.
  CodeEditor* create(const QString& objectName, QWidget* parent, const EditorSetup& setup = {});

  // The standard set-up, in this order: undo limit, bookmark margin hidden,
  // undo history cleared, read-only, display defaults and profile, language.
  // Line numbers and the bookmark margin are left to the View options.
  void setUp(CodeEditor* editor, const EditorSetup& setup) const;

  // Every editor created here and still alive, oldest first.
  QList<CodeEditor*> editors() const;

  // The settings all editors share (search texts and options, the recorded
  // macro), kept beside the program's values with names that start with
  // "Editor".
  void saveGlobals(EditorProfileStore& store) const;
  void loadGlobals(const EditorProfileStore& store);

private:
  QList<QPointer<CodeEditor>> editors_;
  // The profile a new editor starts with.
  EditorProfile defaultProfile_;
};

}  // namespace vxa
