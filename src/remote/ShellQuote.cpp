/*
 * Refuses any piece holding a control character and wraps the rest in single quotes. shellQuote
 * runs the same containsControlCharacter test before quoting. The refusal text then walks the
 * piece again, spelling each control character in caret form so that the refused text can be
 * shown.
 */
#include "remote/ShellQuote.h"

#include "platform/errorstep.h"

namespace vxa {
namespace {

bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

}  // namespace

bool containsControlCharacter(const QString& text) {
  for (QChar c : text)
    if (isControl(c)) return true;
  return false;
}

QString controlCharacterRefusalText(const QString& text) {
  QString visible;
  for (QChar c : text) {
    if (c.unicode() == 0x7F)
      visible += QStringLiteral("^?");
    else if (isControl(c))
      visible += QLatin1Char('^') + QChar(c.unicode() + 0x40);
    else
      visible += c;
  }
  return QStringLiteral("The text \"") + visible +
         QStringLiteral("\" contains a control character (such as a tab or a line break) and cannot be "
                        "used in a command on the server. Nothing was sent.");
}

QString shellQuote(const QString& piece) {
  if (containsControlCharacter(piece))
    throw RuntimeError(kErrUnsafeShellText, controlCharacterRefusalText(piece));
  QString quoted = piece;
  quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

}  // namespace vxa
