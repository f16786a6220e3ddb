#pragma once

#include "engine/core/Component.h"

#include <string>

namespace wr {

class Collider;

// A water volume: in roaming mode, the player's animal entering it shows the drink bar
// and leaving it hides the bar again. Each volume keeps its own flag while the bar is
// shared, so leaving one of two overlapping volumes hides it.
class WaterManager final : public Component {
public:
    WR_COMPONENT_TYPE

    std::string comparingTag;  // the tag of the player's animal
    bool isBarVisible = false; // this volume has shown the bar
    bool isRoamingMode = false;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    void start() override;
};

} // namespace wr
