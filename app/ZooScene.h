#pragma once

namespace wr {

class World;

// Every animal kind side by side on open ground, named, all playing the same clip and
// moving on to the next every few seconds (the caption says which), for looking at the
// models and for screenshots of them.
inline constexpr const char* kZooScene = "Zoo";
void buildZooScene(World& world);

} // namespace wr
