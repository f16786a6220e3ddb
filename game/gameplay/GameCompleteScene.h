#pragma once

#include <string>

namespace wr {

class World;

// A stand-in for the end scene ("GameComplete") until the end screens are built: a canvas
// that names the stored outcome of the last game and offers to play again.
void buildGameCompleteScene(World& world);

// The language-table key naming a stored GameEndedScreen value ("level_complete",
// "level_failed" or "times_up"); empty for any other value.
std::string gameEndedScreenKey(int gameEndedScreen);

} // namespace wr
