#pragma once

#include <cstdint>

namespace wr {

// A repeatable number in 0..1 for each post (x, z) of a lattice, a seed and a draw (several
// independent numbers for one post), the same on every platform: the land's noise and the
// scattering of its scenery both come from it, so one seed gives one savanna everywhere.
inline float latticeChance(std::uint64_t seed, int x, int z, int draw = 0) {
    std::uint64_t h = seed * 0x9E3779B97F4A7C15ULL + static_cast<std::uint64_t>(draw) * 0xA24BAED4963EE407ULL;
    h ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) * 0xBF58476D1CE4E5B9ULL;
    h ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(z)) * 0x94D049BB133111EBULL;
    h ^= h >> 31;
    h *= 0xD6E8FEB86659FD93ULL;
    h ^= h >> 32;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

} // namespace wr
