#pragma once

namespace wr {

class World;

// Stand-ins for the animal and weapon screens until they are built: each names itself and
// goes on along the scene chain (animal selection to the weapon screen, the weapon screen
// to the game), keeping the saved choices as they are.
void registerSelectionPlaceholders(World& world);

} // namespace wr
