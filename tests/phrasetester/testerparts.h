#pragma once
// The tester window's panes, menu items and toolbar buttons, found by their
// object names as assistive tools and black-box tests find them.
#include "platform/codeeditor.h"
#include "platform/grid.h"

#include <QAction>
#include <QTextEdit>
#include <stdexcept>
#include <string>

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

}  // namespace vxa::test
