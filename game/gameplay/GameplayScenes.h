#pragma once

namespace wr {

class World;

// Registers the gameplay scene ("GamePlay") and the end scene ("GameComplete") it hands
// over to.
void registerGameplayScenes(World& world);

} // namespace wr
