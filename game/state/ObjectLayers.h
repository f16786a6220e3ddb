#pragma once

namespace wr {

// The object layers that the game's ray casts and trigger volumes tell apart.
inline constexpr int kDefaultLayer = 0;
// The rider, and the animal while it is ridden: the aim passes through this layer.
inline constexpr int kPlayerLayer = 8;
// The attack-help volumes round target animals, which listen for the player only.
inline constexpr int kAttackHelpLayer = 9;

} // namespace wr
