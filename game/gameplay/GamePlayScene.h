#pragma once

namespace wr {

class World;

// Builds the gameplay scene ("GamePlay") from the content in content/levels: the ground,
// water and scenery, the rider and the camera rig, the canvas with the outcome panels, the
// game controller with its animal lists, skies and clothes, every level's objects and
// records, and the roaming starts.
void buildGamePlayScene(World& world);

} // namespace wr
