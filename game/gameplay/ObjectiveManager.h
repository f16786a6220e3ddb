#pragma once

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneInstance.h"

#include <string>
#include <vector>

namespace wr {

class AnimalAI;
class Animator;
class Toggle;
class Typer;

// The objective screen that opens when a game starts: the objective is typed out while the
// game around it is held (the level clock paused, the opponents' AI off) until OK; and the
// collapsible help panel beside the game.
class ObjectiveManager final : public Component {
public:
    WR_COMPONENT_TYPE

    static SceneInstance<ObjectiveManager> Instance;

    Ref<GameObject> objectiveScreen;
    Ref<GameObject> objectiveScreenOkButton;
    Ref<GameObject> objectiveScreenSkipButton;
    Ref<Typer> typerText;
    // Opens and closes the help panel through its bool "isOpen"; the help text is on the
    // first child of its object.
    Ref<Animator> gamePlayHelpAnimator;
    Ref<Toggle> helpToggle;
    bool isObjectiveShown = false;
    // The AI switched off while the screen was shown; given back on OK, and only those.
    std::vector<Ref<AnimalAI>> animalsWithAI;

    static constexpr float kAfterOkDelay = 2;

    void showObjectiveScreen(std::string words);
    void ObjectiveOkButtonPressed();
    void showObjectiveScreenOKButton();
    void setGamePlayHelpText(std::string words);
    void toggleGamePlayHelp(bool status);
    void delayedWaveGenerator();
    void showStartControlsHelp();

private:
    void awake() override;
    void onDestroy() override;
    Routine afterOk(bool generateWaves);
    void setOpponentsAi(bool enabled);

    Connection typingFinished_; // the OK button shows once the typer is done
};

} // namespace wr
