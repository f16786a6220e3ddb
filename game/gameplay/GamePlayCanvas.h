#pragma once

#include "engine/base/Signal.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace wr {

class GameController;
class LocalizedText;
class World;

// The mount button's caption follows the rider, as the lessons that name the button do:
// "Mount" on foot, "Dismount" in the saddle.
class MountButtonCaption final : public Component {
public:
    WR_COMPONENT_TYPE

    Ref<LocalizedText> caption;

private:
    void onEnable() override;
    void onDisable() override;
    void show(bool mounted);

    Connection mounted_;
    Connection dismounted_;
};

// The gameplay scene's canvas: the timer background and the three outcome panels, hidden,
// with the failure and times-up panels' buttons bound to the controller's operations. Fills
// the controller's panel and timer-background fields.
void buildGamePlayCanvas(World& world, GameController& controller);
// The debug canvas: the log console with its clear and pause buttons, and the shortcut
// panel's buttons; left inactive unless `shown`.
void buildDebugCanvas(World& world, bool shown);

} // namespace wr
