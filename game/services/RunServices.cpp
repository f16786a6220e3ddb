/*
 * Makes sure the ad manager and then the analytics manager exist in the given world.
 */
#include "game/services/RunServices.h"

#include "game/services/AdmobManager.h"
#include "game/services/AnalyticsManager.h"

namespace wr {

void ensureRunServices(World& world) {
    AdmobManager::ensureIn(world);
    AnalyticsManager::ensureIn(world);
}

} // namespace wr
