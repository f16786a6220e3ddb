#pragma once

#include "engine/core/WorldModule.h"
#include "engine/visual/Material.h"

#include <memory>
#include <vector>

namespace wr {

class World;

// The sky a roaming or free game opens under, kept over the run's scene loads: the seeded
// pick, except that the run's first such game opens by day when there is a day sky, since
// the first look at the open savanna is the one a player judges it by.
class RoamingSkies final : public WorldModule {
public:
    explicit RoamingSkies(World&) {}

    // Given the sky just picked for a game starting, the one it opens under.
    std::shared_ptr<Material> settle(std::shared_ptr<Material> picked,
                                     const std::vector<std::shared_ptr<Material>>& skies);
    int gamesStarted() const { return games_; }

private:
    int games_ = 0;
};

// Broad daylight: neither night, dusk nor a low orange sun.
bool readsAsDay(Color sky);

} // namespace wr
