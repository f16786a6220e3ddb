#pragma once

#include "engine/core/Component.h"

#include <string>

namespace wr {

// A destination's trigger volume: the first body with the compared tag that enters it
// tells the destination manager, and the point switches itself off for the rest of the game.
class DestinationPoint final : public Component {
public:
    WR_COMPONENT_TYPE

    bool flag = true; // armed
    std::string comparingTag = "Animal";

    void onTriggerEnter(Collider& other) override;
};

} // namespace wr
