/*
 * Stores the search options, the search histories and the keyboard macro that all editors share in
 * one lazily created instance. save writes them to a profile store and load reads them back. Each
 * history is stored as a single newline-joined string. The current find and replace texts
 * themselves are not saved.
 */
#include "platform/codeeditorglobals.h"

#include "platform/codeeditorprofile.h"

namespace vxa {

namespace {

// History lists are stored as one string, one entry per line.
QString joinHistory(const QStringList& list) { return list.join('\n'); }

QStringList splitHistory(const QString& text) {
  // Empty lines are dropped, and only the first kHistoryLength entries (the newest) are kept.
  QStringList list = text.split('\n', Qt::SkipEmptyParts);
  while (list.size() > EditorGlobals::kHistoryLength) list.removeLast();
  return list;
}

}  // namespace

void EditorGlobals::remember(QStringList& history, const QString& text) {
  // Empty text never enters a history.
  if (text.isEmpty()) return;
  history.removeAll(text);
  // A repeat moves to the front: remembering "a" in ["b", "a"] gives ["a", "b"], and the oldest
  // entry drops off past 10.
  history.prepend(text);
  while (history.size() > kHistoryLength) history.removeLast();
}

void EditorGlobals::save(EditorProfileStore& store) const {
  store.setValue(QStringLiteral("EditorFindHistory"), joinHistory(search.findHistory));
  store.setValue(QStringLiteral("EditorReplaceHistory"), joinHistory(search.replaceHistory));
  // The flags are stored as 1 or 0, and load treats any non-zero value as true.
  store.setValue(QStringLiteral("EditorFindMatchCase"), search.matchCase ? 1 : 0);
  store.setValue(QStringLiteral("EditorFindWholeWord"), search.wholeWord ? 1 : 0);
  store.setValue(QStringLiteral("EditorMacro"), macro);
}

void EditorGlobals::load(const EditorProfileStore& store) {
  // A key missing from the store leaves the value already in memory.
  if (auto v = store.value(QStringLiteral("EditorFindHistory"))) search.findHistory = splitHistory(v->toString());
  if (auto v = store.value(QStringLiteral("EditorReplaceHistory")))
    search.replaceHistory = splitHistory(v->toString());
  if (auto v = store.value(QStringLiteral("EditorFindMatchCase"))) search.matchCase = v->toInt() != 0;
  if (auto v = store.value(QStringLiteral("EditorFindWholeWord"))) search.wholeWord = v->toInt() != 0;
  if (auto v = store.value(QStringLiteral("EditorMacro"))) macro = v->toString();
}

EditorGlobals& editorGlobals() {
  // The instance is created on the first call and then lives until the program exits.
  static EditorGlobals globals;
  return globals;
}

}  // namespace vxa
