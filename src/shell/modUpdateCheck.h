#pragma once
// The update check: reads the tool's home page, finds the version it
// announces and tells the user whether a newer one exists, offering to open
// the page. Nothing is downloaded or installed.
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace vxa {

// The page's path on the site; the site itself is a setting.
inline const QString kUpdatePagePath = QStringLiteral("/App_VXAStudio_QD.htm");
// Value below the product settings key: scheme and host of the site.
inline const QString kUpdateSiteValue = QStringLiteral("UpdateSiteAddress");
inline const QString kDefaultUpdateSite = QStringLiteral("https://www.quarnelsystems.com");
// How long a fetch may take before the site counts as unreachable.
inline constexpr int kUpdateFetchMilliseconds = 15000;
// The page is a few kilobytes; a reply longer than this is no such page and
// is not read on (a site that sends without end would fill the memory).
inline constexpr qint64 kUpdatePageMaxBytes = 1024 * 1024;

// The page address from the setting.
QString updatePageAddress();
// The whole body of the page, or "" on any failure, after the time limit or
// for a body longer than kUpdatePageMaxBytes.
QString strHttpGet(const QString& address, int milliseconds = kUpdateFetchMilliseconds);
// The version text the page announces: the digits and dots after the
// ">version<" marker's following "Helvetica" tag; "" when there is none.
QString pageVersionText(const QString& page);
// The numbers of a version text ("3.10.2" -> 3, 10, 2); nothing for a text
// too short to be a version or holding anything but digits and dots.
std::optional<QList<int>> versionNumbers(const QString& text);
// Compares number by number (3.10 is newer than 3.9); a missing number
// counts as 0. Negative, 0 or positive.
int compareVersions(const QList<int>& a, const QList<int>& b);

// Opens the page in the user's browser; tests replace it.
std::function<void(const QString& address)>& updatePageOpener();

// The menu command: one message box with the result.
void CheckForUpdatedVersion();

}  // namespace vxa
