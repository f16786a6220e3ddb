#pragma once

#include "engine/core/WorldModule.h"

namespace wr {

class World;

// How the app asks for the gameplay scene, per world: `--debug` sets debugTools, which
// shows the debug canvas (the log console and the shortcut panel) in every load.
struct GamePlayOptions final : WorldModule {
    explicit GamePlayOptions(World&) {}
    bool debugTools = false;
};

// Builds the gameplay scene ("GamePlay") from the content in content/levels: the ground,
// water and scenery, the rider and the camera rig, the canvas with the outcome panels, the
// game controller with its animal lists, skies and clothes, every level's objects and
// records, and the roaming starts.
void buildGamePlayScene(World& world);

} // namespace wr
