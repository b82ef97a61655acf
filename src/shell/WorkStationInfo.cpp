#include "shell/WorkStationInfo.h"

namespace vxa {

WorkStationInfo::WorkStationInfo(FactsSource source) : source_(std::move(source)) { Refresh(); }

void WorkStationInfo::Refresh() {
  workstation::Facts facts = source_();
  if (facts.version) {
    verMajor_ = facts.version->major;
    verMinor_ = facts.version->minor;
  }
  if (facts.hostName) computerName_ = *facts.hostName;
  if (facts.userName) userName_ = *facts.userName;
}

WorkStationInfo& objWorkStation() {
  static WorkStationInfo station;
  return station;
}

}  // namespace vxa
