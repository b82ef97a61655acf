#pragma once
// Read-only facts about the workstation and its user, gathered when the
// object is made and again on Refresh. Start-up reads the version to decide
// its layout allowance. On this system the platform is never the Windows NT
// family (PlatformId 0), and the domain and logon facts stay empty.
#include "platform/workstation.h"

#include <QString>
#include <functional>

namespace vxa {

// The platform id of the Windows NT family, which start-up tests PlatformId against.
constexpr int kPlatformWin32NT = 2;

class WorkStationInfo {
public:
  using FactsSource = std::function<workstation::Facts()>;
  // The source is replaceable so a failing query can be shown in tests.
  explicit WorkStationInfo(FactsSource source = workstation::query);

  QString ComputerName() const { return computerName_; }
  QString Domain() const { return domain_; }
  QString LanRoot() const { return lanRoot_; }
  qint32 LoggedOnUsers() const { return loggedOnUsers_; }
  qint32 PlatformId() const { return platformId_; }
  qint32 VerMajor() const { return verMajor_; }  // kernel release, "6.1.0-18" -> 6
  qint32 VerMinor() const { return verMinor_; }  // -> 1
  QString LogonDomain() const { return logonDomain_; }
  QString LogonServer() const { return logonServer_; }
  QString OtherDomains() const { return otherDomains_; }
  QString UserName() const { return userName_; }

  // Reads the facts again; a fact that cannot be read keeps its value.
  void Refresh();

private:
  FactsSource source_;
  QString computerName_, domain_, lanRoot_;
  qint32 loggedOnUsers_ = 0;
  qint32 platformId_ = 0;
  qint32 verMajor_ = 0, verMinor_ = 0;
  QString logonDomain_, logonServer_, otherDomains_, userName_;
};

// The shared instance start-up reads.
WorkStationInfo& objWorkStation();

}  // namespace vxa
