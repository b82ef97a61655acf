#pragma once
// Settings that all code editors share: the last search (so "find next"
// repeats it in whichever editor is active), the recent search texts, the
// last recorded keyboard macro.
#include <QString>
#include <QStringList>

namespace vxa {

class EditorProfileStore;

struct EditorSearch {
  QString findText;
  QString replaceText;
  bool matchCase = false;
  bool wholeWord = false;
  QStringList findHistory;     // newest first
  QStringList replaceHistory;  // newest first
};

class EditorGlobals {
public:
  static constexpr int kHistoryLength = 10;

  EditorSearch search;
  // The last keyboard macro recorded in any editor, in QsciMacro's text form.
  QString macro;

  // Puts a text at the front of a history list, without repeats.
  static void remember(QStringList& history, const QString& text);

  // The program-wide editor settings live beside the program's own values,
  // so their names carry the prefix "Editor".
  void save(EditorProfileStore& store) const;
  void load(const EditorProfileStore& store);
};

// The one shared instance.
EditorGlobals& editorGlobals();

}  // namespace vxa
