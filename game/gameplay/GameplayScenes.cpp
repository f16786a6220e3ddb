/*
 * Gives the world a builder function under each scene name; the builders are only passed on here,
 * not called.
 */
#include "game/gameplay/GameplayScenes.h"

#include "engine/core/World.h"
#include "game/gameplay/GameCompleteScene.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/state/PrefsConstants.h"

namespace wr {

void registerGameplayScenes(World& world) {
    world.registerScene(PrefsConstants::GAME_PLAY_SCENE_NAME, buildGamePlayScene);
    world.registerScene(PrefsConstants::GAME_COMPLETE_SCENE_NAME, buildGameCompleteScene);
}

} // namespace wr
