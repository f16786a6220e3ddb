#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace wr {

// The floating text of coin gains: rises and fades out, then hides its object; activating
// the object again replays it from where and how opaque it first was.
class AnimateText final : public Component {
public:
    WR_COMPONENT_TYPE

    Ref<Text> txt;
    float moveSpeed = 100; // units per second, up along the text's own up axis
    // The current opacity; authored as the start opacity, which is also the seconds the
    // text takes to fade, as it loses one per second.
    float alphaValue = 1;
    float old_AplhaValue = 0;
    Vec3 old_Position{};

private:
    void start() override;
    void update() override;
    void onDisable() override;

    Vec3 currentPosition() const;
    void placeAt(Vec3 position);

    bool remembered_ = false; // start has run, so the old values are the ones to restore
};

} // namespace wr
