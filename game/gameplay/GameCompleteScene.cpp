#include "game/gameplay/GameCompleteScene.h"

#include "engine/core/World.h"
#include "engine/visual/Camera.h"
#include "game/audio_text/LocalizationKeys.h"
#include "game/audio_text/LocalizationManager.h"
#include "game/gameplay/GameplayUi.h"
#include "game/state/PrefsConstants.h"
#include "game/state/SharedEnums.h"

namespace wr {

std::string gameEndedScreenKey(int gameEndedScreen) {
    switch (static_cast<GameEndedScreensEnum>(gameEndedScreen)) {
    case GameEndedScreensEnum::GAME_COMPLETE:
        return LocalizationKeys::LEVEL_COMPLETE;
    case GameEndedScreensEnum::GAME_FAILED:
        return LocalizationKeys::LEVEL_FAILED;
    case GameEndedScreensEnum::TIMES_UP:
        return LocalizationKeys::TIMES_UP;
    }
    return {};
}

void buildGameCompleteScene(World& world) {
    GameObject& view = world.createObject("Main Camera");
    view.tag = std::string(Camera::kMainCameraTag);
    view.addComponent<Camera>().clearFlags = CameraClearFlags::SolidColor;

    world.createObject("LocalizationManager").addComponent<LocalizationManager>();
    GameObject& canvas = makeCanvas(world, "Canvas");
    GameObject& panel = makeCover(world, canvas, "Panel", {0.05f, 0.05f, 0.08f, 1});
    GameObject& titleBox = makePanel(world, panel, "Outcome", {0.5f, 0.5f}, {0, 120}, {900, 120}, Color::clear());
    const std::string outcome = gameEndedScreenKey(world.prefs().getInt(PrefsConstants::GAME_ENDED_SCREEN, 0));
    makeLabel(world, titleBox, "Text", outcome, 64, outcome);
    World* owner = &world;
    makeButton(
        world, panel, "PlayAgainButton", "Restart", {0, -60},
        [owner] {
            owner->time().setTimeScale(1);
            owner->loadScene(PrefsConstants::GAME_PLAY_SCENE_NAME);
        },
        LocalizationKeys::RESTART);
}

} // namespace wr
