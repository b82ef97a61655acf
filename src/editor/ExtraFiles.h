#pragma once
// Rules of the extra editor tabs that depend on nothing but text: which
// language and tab image a file gets by its extension, and the captions of
// the Windows menu, one item per tab.
#include "remote/ServerPaths.h"

#include <QString>

namespace vxa {

// The four editor languages of the main window.
enum class LanguageKind { Script, Phrase, Xml, Gsl };

// Extension of a path's file name, upper-cased, without the dot; "" when
// the name has none.
QString upperExtension(const QString& path);

LanguageKind languageForExtension(const QString& upperExt);

// Tab images differ by opener: the include lists and the quick view.
int imageForIncludedFile(const QString& upperExt);
int imageForQuickViewFile(const QString& upperExt);
// Image of the script tab.
constexpr int kScriptTabImage = 1;

// "&" n " " and the file name of the tab's server path.
QString windowListCaption(int tab, const QString& serverPath);
// The tab number a Windows-menu caption names, 0 when it names none.
int tabFromWindowListCaption(const QString& caption);

}  // namespace vxa
