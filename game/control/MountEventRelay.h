#pragma once

#include "engine/base/Event.h"
#include "engine/core/Component.h"

namespace wr {

// Hands the kit's mount, dismount and mount-arrival notices to the scene's control
// managers, in the order they rely on: the mount reactions first, then the buttons.
class MountEventRelay final : public Component {
public:
    WR_COMPONENT_TYPE

private:
    void onEnable() override;
    void onDisable() override;

    Connection mounted_;
    Connection dismounted_;
    Connection arrived_;
};

} // namespace wr
