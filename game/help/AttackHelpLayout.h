#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace wr {

// Where the attack help's line sits on a canvas `canvasWidth` units wide (top-centre
// anchored): in the top row between the health bar and the pause button while they leave
// it room, narrowed and moved aside as far as a two-line wrap allows; on an upright screen,
// where the row has no room, below the level's panels instead, as wide as the screen allows.
struct AttackHelpPlace {
    Vec2 position;
    Vec2 size;
};
AttackHelpPlace attackHelpPlace(float canvasWidth);

// Keeps its RectTransform at attackHelpPlace for its canvas's width, following the screen.
class AttackHelpLayout final : public Component {
public:
    WR_COMPONENT_TYPE

    // The top row's room, in canvas units: the health bar's right edge from the left, the
    // pause button's left edge from the right.
    static constexpr float kLeftReserve = 280;
    static constexpr float kRightReserve = 110;
    static constexpr float kTopY = -57;      // centre of the line in the top row
    static constexpr float kDroppedY = -397; // centre below the quest and help panels
    static constexpr float kWidth = 680;
    static constexpr float kNarrowest = 560; // narrower wraps the longest line to three
    static constexpr float kHeight = 74;

private:
    void start() override;
    void update() override;

    float placedFor_ = 0;
};

} // namespace wr
