#pragma once

namespace wr {

class World;

// Every animal kind side by side on open ground, named, all playing the same clip and
// moving on to the next every few seconds (the caption says which), for looking at the
// models and for screenshots of them.
inline constexpr const char* kZooScene = "Zoo";
void buildZooScene(World& world);

// Three hundred animals of every kind walking in a herd under the camera, every one in
// view: the heaviest load of animals the renderer is measured with.
inline constexpr const char* kHerdScene = "Herd";
inline constexpr int kHerdSize = 300;
void buildHerdScene(World& world);

} // namespace wr
