#pragma once

#include "engine/core/Component.h"
#include "game/state/LevelRecords.h"

#include <vector>

namespace wr {

// The young animals a partner animal can have, as the scene author lists them.
class PartnerChildrenManager final : public Component {
public:
    WR_COMPONENT_TYPE

    std::vector<RoamingAnimal> childrenAnimals;
};

} // namespace wr
