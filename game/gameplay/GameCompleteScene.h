#pragma once

namespace wr {

class World;

// The end scene ("GameComplete"): the panel of the stored outcome with its ways on, the coin
// balance, the end music and the rate-us dialog, served by a GameCompleteButtonHandler.
void buildGameCompleteScene(World& world);

} // namespace wr
