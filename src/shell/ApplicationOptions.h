#pragma once
// The application options kept below the product settings key.
#include <QString>

namespace vxa {

inline const QString kAutoCompileABNFToGRXMLValue = QStringLiteral("AutoCompileABNFToGRXML");
inline const QString kOpenLastFileAtStartupValue = QStringLiteral("OpenLastFileAtStartup");
inline const QString kDebugModeValue = QStringLiteral("DebugMode");
inline const QString kTypeForDOS2UnixValue = QStringLiteral("TypeForDOS2Unix");

// The file-type list as typed: lines join without a separator, so a name
// broken over two lines becomes one name again.
QString strJoinTypedLines(const QString& typed);

}  // namespace vxa
