#pragma once

namespace wr {

class World;

// A small scene of the engine's own, for trying the engine and the script runner before
// and beside the game's scenes.
inline constexpr const char* kSandboxScene = "Sandbox";
void buildSandboxScene(World& world);

} // namespace wr
