#pragma once

#include <cstdint>

namespace wr {

// The stand-in meshes a renderer draws, at their unit sizes: a box of edge 1, a sphere of
// diameter 1, a capsule and a cylinder of height 2 and radius 0.5 along local Y, a plane
// of 10 by 10 facing up, and a ring: the open wall of that cylinder, drawn as a glow that
// fades out upwards and is not shaded (a marker, a beacon).
enum class PrimitiveShape : std::uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Ring };

} // namespace wr
