#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace wr {

// The gameplay scene's pause screen. Pausing slows time to one hundredth rather than
// stopping it, and silences every sound until play resumes.
class GamePlayButtonHandler final : public Component {
public:
    WR_COMPONENT_TYPE

    Ref<GameObject> pauseScreen;
    Ref<GameObject> loadingImage;

    static constexpr float kPausedTimeScale = 0.01f;

    void restartButtonPressed();
    void pauseButtonPressed();
    void resumeButtonPressed();
    void backToMainMenu();
};

} // namespace wr
