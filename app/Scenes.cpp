#include "app/Scenes.h"

#include "app/SandboxScene.h"
#include "engine/core/World.h"
#include "engine/script/ScriptRunner.h"
#include "game/audio_text/LocalizationCheckScene.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/gameplay/GameplayScenes.h"
#include "kit/animal/KitScriptCommands.h"

namespace wr {

void registerScenes(World& world, bool debugTools) {
    world.module<GamePlayOptions>().debugTools = debugTools;
    world.registerScene(kSandboxScene, buildSandboxScene);
    registerLocalizationCheckScene(world);
    registerGameplayScenes(world);
}

std::string defaultFirstScene(const World& world) {
    // The game's loading scene once it exists; until then the engine's own sandbox.
    return world.hasScene("Loading") ? "Loading" : kSandboxScene;
}

void registerScriptCommands(ScriptRunner& runner) { registerKitScriptCommands(runner); }

} // namespace wr
