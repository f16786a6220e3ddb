#include "game/gameplay/GameCompleteScene.h"

#include "engine/core/World.h"
#include "engine/visual/Camera.h"
#include "game/gameplay/GameplayUi.h"
#include "game/state/PrefsConstants.h"
#include "game/state/SharedEnums.h"

namespace wr {

std::string gameEndedScreenTitle(int gameEndedScreen) {
    switch (static_cast<GameEndedScreensEnum>(gameEndedScreen)) {
    case GameEndedScreensEnum::GAME_COMPLETE:
        return "Level complete";
    case GameEndedScreensEnum::GAME_FAILED:
        return "Game over";
    case GameEndedScreensEnum::TIMES_UP:
        return "Time's up";
    }
    return {};
}

void buildGameCompleteScene(World& world) {
    GameObject& view = world.createObject("Main Camera");
    view.tag = std::string(Camera::kMainCameraTag);
    view.addComponent<Camera>().clearFlags = CameraClearFlags::SolidColor;

    GameObject& canvas = makeCanvas(world, "Canvas");
    GameObject& panel = makeCover(world, canvas, "Panel", {0.05f, 0.05f, 0.08f, 1});
    GameObject& titleBox = makePanel(world, panel, "Outcome", {0.5f, 0.5f}, {0, 120}, {900, 120}, Color::clear());
    makeLabel(world, titleBox, "Text", gameEndedScreenTitle(world.prefs().getInt(PrefsConstants::GAME_ENDED_SCREEN, 0)),
              64);
    World* owner = &world;
    makeButton(world, panel, "PlayAgainButton", "Play again", {0, -60}, [owner] {
        owner->time().setTimeScale(1);
        owner->loadScene(PrefsConstants::GAME_PLAY_SCENE_NAME);
    });
}

} // namespace wr
