#pragma once
// Subsystems add their commands to shared menus (Edit, Options) by
// appending them. So that the order the subsystems are installed in places
// nothing, each install runs in a band: what it appended at the end of a
// menu is moved before the items of any later band already there. Items a
// subsystem places before an anchor of its own are not touched.
#include <functional>
#include <vector>

class QMenu;

namespace vxa {

// Runs `install`; what it appended at the end of each of `menus` joins
// band `band` (bands stand in ascending order).
void installInBand(const std::vector<QMenu*>& menus, int band, const std::function<void()>& install);

}  // namespace vxa
