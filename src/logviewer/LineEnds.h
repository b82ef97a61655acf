#pragma once
// Counting the line ends of received output, which runs over every byte the
// session sends, so it takes eight bytes at a time.
#include <QByteArray>
#include <QByteArrayView>

namespace vxa::tailwick {

// The LF bytes in `bytes`.
qint64 lineEndsIn(QByteArrayView bytes);

// How the server's terminal ends the lines it sends: as most do, with a CR
// added before each LF; with the LF alone ("stty -onlcr"); or with a CR
// alone. Learnt from the line a follow says of itself.
enum class TerminalLineEnd { CrLf, Lf, Cr };

// The line end itself, as the terminal sends it.
QByteArray lineEndBytes(TerminalLineEnd form);

}  // namespace vxa::tailwick
