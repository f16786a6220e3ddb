#pragma once

namespace wr {

class World;

// A stand-in for the animal screen until it is built: it names itself and goes on to the
// weapon screen, keeping the saved choices as they are.
void registerSelectionPlaceholders(World& world);

} // namespace wr
