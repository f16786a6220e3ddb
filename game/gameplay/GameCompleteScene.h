#pragma once

#include <string>

namespace wr {

class World;

// A stand-in for the end scene ("GameComplete") until the end screens are built: a canvas
// that names the stored outcome of the last game and offers to play again.
void buildGameCompleteScene(World& world);

// "Level complete", "Game over" or "Time's up" for a stored GameEndedScreen value; empty for
// any other value.
std::string gameEndedScreenTitle(int gameEndedScreen);

} // namespace wr
