#pragma once

#include "engine/core/Component.h"

#include <string>

namespace wr {

// The debug panel: shortcut buttons that reset progress, give coins, open every level,
// switch between normal and slow time and jump to a scene. For debug canvases only.
class Test final : public Component {
public:
    WR_COMPONENT_TYPE

    // Coins that CoinsGift leaves in the balance.
    static constexpr int kGiftCoins = 100000;
    // The slow time scale, and the scale below which the next press goes back to normal.
    static constexpr float kSlowTimeScale = 0.1f;
    static constexpr float kSlowThreshold = 0.5f;

    void DeletePref();
    void UnlockAllLevels();
    // Replaces the balance, so a larger balance is lowered.
    void CoinsGift();
    void changeTimeScale();
    void LevelEnd(const std::string& namme);
};

} // namespace wr
