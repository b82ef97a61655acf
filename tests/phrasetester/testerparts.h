#pragma once
// The tester window's panes, menu items and toolbar buttons, found by their
// object names as assistive tools and black-box tests find them.
#include "phrasetester/frmImmediateMode.h"
#include "phrasetester/frmPlayPhrase.h"
#include "platform/codeeditor.h"
#include "platform/grid.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTextEdit>
#include <memory>
#include <stdexcept>
#include <string>

// Qt's own entry for a key that may be a shortcut, as its test library
// uses it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace vxa::test {

template <typename T>
T& namedChild(const QObject& window, const QString& name) {
  T* child = window.findChild<T*>(name);
  if (!child) throw std::logic_error("the tester window has no " + name.toStdString());
  return *child;
}

inline Grid& gridPhrases(const QObject& w) { return namedChild<Grid>(w, "gridPhrases"); }
inline Grid& gridProps(const QObject& w) { return namedChild<Grid>(w, "gridProps"); }
inline CodeEditor& txtCode(const QObject& w) { return namedChild<CodeEditor>(w, "txtCode"); }
inline QTextEdit& txtOutput(const QObject& w) { return namedChild<QTextEdit>(w, "txtOutput"); }
// A menu item by its name: "mnuDebugMode".
inline QAction& menuItem(const QObject& w, const QString& name) { return namedChild<QAction>(w, name); }
// A toolbar button by its key: "Save" is the button named "tbrSave".
inline QAction& toolButton(const QObject& w, const QString& key) { return namedChild<QAction>(w, "tbr" + key); }

// The tester window loaded with playback off, so that a run plays nothing
// aloud.
inline std::unique_ptr<phrasetester::frmPlayPhrase> loadQuietTester(const phrasetester::PlayPhraseContext& context) {
  auto window = std::make_unique<phrasetester::frmPlayPhrase>(context);
  menuItem(*window, "mnuPlaybackNone").setChecked(true);
  window->Form_Load();
  return window;
}

// A key as the window system delivers it: the shortcuts first, then the
// press to the widget with the focus when no shortcut took it.
inline void pressKey(QWidget& focus, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
  if (qt_sendShortcutOverrideEvent(&focus, 0, key, modifiers, text, false, 1)) return;
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QCoreApplication::sendEvent(&focus, &press);
}

// Types a line into a break's immediate window, the caret after its first
// character, and presses Enter: the line runs.
inline void enterImmediateLine(QWidget* form, const QString& line) {
  CodeEditor& editor = static_cast<phrasetester::frmImmediateMode*>(form)->txtImmediate();
  editor.setText(line, false);
  editor.setCaretPosition(0, 1);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QCoreApplication::sendEvent(&editor, &press);
}

}  // namespace vxa::test
