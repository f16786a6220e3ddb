#pragma once

#include "engine/base/Math.h"
#include "game/roaming/RoamingRecords.h"

#include <vector>

namespace wr {

class Log;
class Resources;

// A box where no roaming animal may be spawned (around the roaming starts).
struct DangerZoneDescription {
    Vec3 position{};
    Vec3 size{1, 1, 1};
};

// The authored roaming waves and progression, from content/roaming/waves.json.
struct RoamingContent {
    std::vector<RoamingAnimalPair> pairs;
    std::vector<AnimalName> highRatedAnimals;
    std::vector<AnimalName> lowRatedAnimals;
    std::vector<DangerZoneDescription> dangerZones;
    std::vector<RoamingLevelInfo> levels;
    std::vector<XpStats> xpStats;
};

inline constexpr const char* kRoamingWavesFile = "roaming/waves";

// A malformed entry is logged with its file and place and left out; the rest is kept.
RoamingContent loadRoamingContent(const Resources& resources, Log& log);

} // namespace wr
