#pragma once
// The one way a piece of text enters a shell command on the server. Commands
// are typed into an interactive terminal, so quoting alone is not enough:
// control bytes edit the line before the shell ever sees it.
#include "platform/errorstep.h"

#include <QString>

namespace vxa {

// Error number raised for a piece that cannot be sent.
constexpr int kErrUnsafeShellText = errnum::kInvalidCall;

// True when the text holds a byte below 0x20 or 0x7F.
bool containsControlCharacter(const QString& text);

// The message shown when a text is refused; the control characters are
// written as ^X so the message itself stays one readable line.
QString controlCharacterRefusalText(const QString& text);

// The piece in POSIX single quotes, each ' inside written as '\'' so the
// shell reads it back as exactly one argument. Throws RuntimeError
// (kErrUnsafeShellText, controlCharacterRefusalText(piece)) for a piece with
// a control character.
QString shellQuote(const QString& piece);

}  // namespace vxa
