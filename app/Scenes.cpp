#include "app/Scenes.h"

#include "app/SandboxScene.h"
#include "app/ZooScene.h"
#include "engine/core/World.h"
#include "engine/script/ScriptRunner.h"
#include "game/audio_text/LocalizationCheckScene.h"
#include "game/economy/EconomyScenes.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/gameplay/GameplayScenes.h"
#include "game/state/menu/MenuScenes.h"
#include "kit/ads/AdScriptCommands.h"
#include "kit/animal/KitScriptCommands.h"

#include <fstream>
#include <string_view>

namespace wr {

void registerScenes(World& world, bool debugTools) {
    world.module<GamePlayOptions>().debugTools = debugTools;
    world.registerScene(kSandboxScene, buildSandboxScene);
    // Headless too, so a script can watch the Zoo cycle through the clips.
    world.registerScene(kZooScene, buildZooScene);
    world.registerScene(kHerdScene, buildHerdScene);
    registerLocalizationCheckScene(world);
    registerMenuScenes(world);
    registerEconomyScenes(world);
    registerGameplayScenes(world);
}

std::string defaultFirstScene(const World& world) {
    // The game's loading scene, which leads to the main menu; the engine's sandbox when a
    // build leaves the game's scenes out.
    return world.hasScene(kLoadingSceneName) ? kLoadingSceneName : kSandboxScene;
}

bool scriptLoadsItsSceneFirst(const std::filesystem::path& script) {
    // Only a plain file is opened here, so a pipe given as the script cannot block; the
    // runner checks the script properly when it reads it.
    std::error_code error;
    if (!std::filesystem::is_regular_file(script, error)) return false;
    std::ifstream in(script);
    std::string line;
    for (int lines = 0; lines < 1000 && std::getline(in, line); ++lines) {
        const auto start = line.find_first_not_of(" \t\r\xEF\xBB\xBF");
        if (start == std::string::npos || line[start] == '#') continue;
        const std::string_view command = std::string_view(line).substr(start);
        if (command.starts_with("echo ") || command.starts_with("prefs set ")) continue;
        return command.starts_with("scene ");
    }
    return false;
}

void registerScriptCommands(ScriptRunner& runner) {
    registerKitScriptCommands(runner);
    registerAdScriptCommands(runner);
}

} // namespace wr
