#include "game/gameplay/GamePlayCanvas.h"

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/GameplayUi.h"

namespace wr {

namespace {

constexpr Color kPanelColor{0.05f, 0.05f, 0.08f, 0.8f};
constexpr Vec2 kTitleSize{900, 120};

GameObject& outcomePanel(World& world, GameObject& canvas, const std::string& name, const std::string& title) {
    GameObject& panel = makeCover(world, canvas, name, kPanelColor);
    GameObject& titleBox = makePanel(world, panel, "Title", {0.5f, 0.5f}, {0, 140}, kTitleSize, Color::clear());
    makeLabel(world, titleBox, "Text", title, 56);
    panel.setActive(false);
    return panel;
}

// A click reaches the controller only while it lives.
std::function<void()> bind(GameController& controller, void (GameController::*operation)()) {
    const Ref<GameController> owner(&controller);
    return [owner, operation] {
        if (GameController* c = owner.get()) (c->*operation)();
    };
}

} // namespace

void buildGamePlayCanvas(World& world, GameController& controller) {
    GameObject& canvas = makeCanvas(world, "Canvas");

    GameObject& timer = makePanel(world, canvas, "TimerBackground", {0.5f, 1}, {0, -50}, {220, 70}, kPanelColor);
    timer.setActive(false);
    controller.timerBackground.reset(&timer);

    controller.GameCompletedScreen.reset(&outcomePanel(world, canvas, "GameCompletedScreen", "Level complete"));

    GameObject& failed = outcomePanel(world, canvas, "GameFailedScreen", "You failed");
    makeButton(world, failed, "WatchVideoButton", "Watch a video for health", {0, 0},
               bind(controller, &GameController::WatchVideoToIncreaseHealth));
    makeButton(world, failed, "SkipButton", "Skip", {0, -100}, bind(controller, &GameController::SkipHealth));
    controller.GameFailedScreen.reset(&failed);

    GameObject& timesUp = outcomePanel(world, canvas, "TimesUpScreen", "Time's up");
    makeButton(world, timesUp, "MoreTimeButton", "Two more minutes", {0, 0},
               bind(controller, &GameController::IncreaseTime));
    makeButton(world, timesUp, "SkipButton", "Skip", {0, -100}, bind(controller, &GameController::SkipTime));
    controller.TimesUpScreen.reset(&timesUp);
}

} // namespace wr
