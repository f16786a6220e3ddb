#pragma once

#include "engine/base/Math.h"
#include "engine/visual/PrimitiveShape.h"

#include <cstdint>
#include <vector>

namespace wr {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

// Triangles over a shared vertex list.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// The stand-in mesh of a primitive at the engine's unit sizes (see PrimitiveShape), centred
// on the origin (the plane lies in y = 0), with outward unit normals and texture
// coordinates in 0..1. Round shapes have `segments` steps around.
MeshData makePrimitiveMesh(PrimitiveShape shape, int segments = 24);

// A flat round of diameter 1 in y = 0 facing up, as a fan of `segments` triangles.
MeshData makeDisc(int segments);

} // namespace wr
