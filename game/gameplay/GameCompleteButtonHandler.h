#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string>

namespace wr {

class AudioSource;
class Text;

// The end scene: the panel for the stored outcome, the coin balance, the end music, the
// rate-us cycle, and the ways back into the game.
class GameCompleteButtonHandler final : public Component {
public:
    WR_COMPONENT_TYPE

    Ref<GameObject> loadingImage;
    Ref<GameObject> gameCompleteScreen;
    Ref<GameObject> gameFailedScreen;
    Ref<GameObject> timesUpScreen;
    Ref<GameObject> RateDialog;
    Ref<AudioSource> backgroundMusic;
    Ref<Text> gemsText;
    Ref<GameObject> streaming_obj; // not read
    std::string PACKAGE_NAME;

    static constexpr const char* RATE_US_COUNTER = "Rate_us_bool_manager";
    static constexpr const char* RATED = "rate";

    void ManageDialogues();
    void playBackgroundMusic();
    void Manage_Rate_Us();
    void RateDialogYesButton_YesButton_OnClickListener();
    void RateDialogNoButton_NoButton_OnClickListener();
    void restartButtonPressed();
    void nextLevel();
    void moveToSelectionScreen();
    void backToMainMenu();

private:
    void start() override;
    Routine musicAfterDelay();
};

} // namespace wr
