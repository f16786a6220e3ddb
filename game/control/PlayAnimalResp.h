#pragma once

#include "engine/core/Component.h"

namespace wr {

// Marks the place where the player's animal appears; it does nothing itself.
class PlayAnimalResp final : public Component {
public:
    WR_COMPONENT_TYPE
};

} // namespace wr
