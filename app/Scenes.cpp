#include "app/Scenes.h"

#include "app/SandboxScene.h"
#include "engine/core/World.h"
#include "engine/script/ScriptRunner.h"
#include "game/audio_text/LocalizationCheckScene.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/gameplay/GameplayScenes.h"
#include "game/state/menu/MenuScenes.h"
#include "game/state/menu/SelectionPlaceholders.h"
#include "kit/animal/KitScriptCommands.h"

namespace wr {

void registerScenes(World& world, bool debugTools) {
    world.module<GamePlayOptions>().debugTools = debugTools;
    world.registerScene(kSandboxScene, buildSandboxScene);
    registerLocalizationCheckScene(world);
    registerMenuScenes(world);
    registerSelectionPlaceholders(world);
    registerGameplayScenes(world);
}

std::string defaultFirstScene(const World& world) {
    // The game's loading scene, which leads to the main menu; the engine's sandbox when a
    // build leaves the game's scenes out.
    return world.hasScene(kLoadingSceneName) ? kLoadingSceneName : kSandboxScene;
}

void registerScriptCommands(ScriptRunner& runner) { registerKitScriptCommands(runner); }

} // namespace wr
