#pragma once

#include "game/economy/SelectionCarousel.h"

namespace wr {

// The horse carousel: the arrows step through the horse models with their item buttons,
// play saves the horse shown and goes on to the weapons, or opens the wallet's dialog when
// it is locked. A saved "mode" narrows it to part of the row.
class HorseSelectionScript final : public SelectionCarousel {
public:
    WR_COMPONENT_TYPE

    static inline bool UseAccel = false;
    static inline bool UseSteerr = false;

    static constexpr const char* MODE = "mode";
    static constexpr const char* GROUND_MODE = "GroundMode";

    void Back_Btn();
    void Goes_Free_Mode();
    void Goes_Career_Mode();

private:
    void start() override;
    void takeSubset();
    int placeCount() const override;
    void showAt(int index, bool shown) override;
    Vec2 unlockButtonShownAt() const override;
    void takeCurrent() override;
};

} // namespace wr
