#pragma once
// Counting the line ends of received output, which runs over every byte the
// session sends, so it takes eight bytes at a time.
#include <QByteArrayView>

namespace vxa::tailwick {

// The LF bytes in `bytes`.
qint64 lineEndsIn(QByteArrayView bytes);

}  // namespace vxa::tailwick
