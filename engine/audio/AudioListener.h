#pragma once

#include "engine/core/Component.h"

namespace wr {

// The ears of the scene, usually on the camera's object. However many there are, the one
// volume and pause flag apply to all sound, and they live in the Audio module.
class AudioListener final : public Component {
public:
    WR_COMPONENT_TYPE

private:
    void onEnable() override;
    void onDisable() override;
};

} // namespace wr
