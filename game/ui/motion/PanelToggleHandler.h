#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

#include <memory>

namespace wr {

// Opens and closes a sliding panel: its animator plays the motion, its toggle button shows
// the closed sprite while the panel is closed.
class PanelToggleHandler final : public Component {
public:
    WR_COMPONENT_TYPE

    std::shared_ptr<const Sprite> closedSprite;
    Ref<Image> panelToggleImage;
    Ref<Animator> panelAnimator;
    bool currentStatus = false; // true when open

    void togglePanel();

private:
    // Toggles once, so the authored status is the opposite of the one the scene opens with.
    void start() override;
};

} // namespace wr
