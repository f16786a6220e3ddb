#pragma once

#include "game/economy/SelectionCarousel.h"

namespace wr {

// The weapon carousel, on the main camera's object: the arrows step through the weapon
// items, play starts the game with the one shown, or opens the wallet's dialog when it is
// locked.
class WeaponSelectionScript final : public SelectionCarousel {
public:
    WR_COMPONENT_TYPE

    static inline bool UseAccel = false;
    static inline bool UseSteerr = false;

    void Back_Btn();
    void Goes_Free_Mode();
    void Goes_Career_Mode();

private:
    void start() override;
    int placeCount() const override;
    Vec2 unlockButtonShownAt() const override;
    void takeCurrent() override;
};

} // namespace wr
