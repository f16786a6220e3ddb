#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>

namespace wr {

// The first scene's one component: normal speed, a screen that never sleeps, and after a
// short wait the scene the author names (the main menu).
class Loading final : public Component {
public:
    WR_COMPONENT_TYPE

    std::string sceneName;

    static constexpr float kWaitSeconds = 4;

private:
    void awake() override;
    void start() override;
    Routine loadNextScene();
};

} // namespace wr
