#pragma once

#include <filesystem>
#include <string>

namespace wr {

class ScriptRunner;
class World;

// Every scene the executable can load, registered by name. `debugTools` shows the gameplay
// scene's debug canvas (the log console and the debug panel).
void registerScenes(World& world, bool debugTools = false);
// The scene a run starts in when none is named.
std::string defaultFirstScene(const World& world);
// True when the script's first command, past comments, blank lines, echo and prefs set,
// loads a scene: the default first scene would then be built only to be thrown away.
bool scriptLoadsItsSceneFirst(const std::filesystem::path& script);
// Script commands of the layers above the engine core (UI presses, player actions).
void registerScriptCommands(ScriptRunner& runner);

} // namespace wr
