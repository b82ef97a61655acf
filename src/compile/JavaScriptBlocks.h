#pragma once
// Where the JavaScript of an editor tab is: a ".js" file is JavaScript
// throughout; in conversation scripts and phrase servers a block runs from
// a "script =" line or a "Name = JavaScript" line to the next "<end>", and
// grammar sections hold none. Each block goes to the checker on its own;
// line k of a block is editor line o + k, o being its opening line.
#include <QString>
#include <QStringList>
#include <functional>

namespace vxa {

inline const QString kJavaScriptPrefix = QStringLiteral("JavaScript: ");
inline const QString kEndWithoutScriptText = QStringLiteral(
    "JavaScript: '<end>' tag found without a corresponding 'script = ' tag and outside [grammar] section.");
inline const QString kScriptTagWhileOpenText =
    QStringLiteral("JavaScript: 'script =' tag found while looking for an '<end>' tag");
inline const QString kMissingSemicolonText = QStringLiteral("JavaScript: Missing ';' at end of 'script =' line");
inline const QString kEndNotFoundText =
    QStringLiteral("JavaScript: '<end>' tag not found while processing java script from a 'script = ' tag");

// One tab to check: its file's server path, its lines and its whole text.
struct JavaScriptTab {
  QString serverPath;
  QStringList lines;
  QString text;
};

// Checks one piece of code; false with the description and the 1-based
// line of the code when it is rejected.
using JavaScriptChecker = std::function<bool(QString& code, QString& description, int& line)>;
// A problem at an editor line (counted from 0).
using JavaScriptReport = std::function<void(const QString& description, int line)>;

// Checks the tab's JavaScript; false when the scan stopped at a report or
// ended inside an open block.
bool bJavaScriptOK(const JavaScriptTab& tab, const JavaScriptChecker& check, const JavaScriptReport& report);

}  // namespace vxa
