#pragma once

#include "engine/core/World.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/Navigation.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace wr::navtest {

// A flat walkable plane of `width` by `depth` metres centred on `center`, sized by the
// transform's scale.
inline GameObject& addGround(World& world, float width, float depth, Vec3 center = {}) {
    GameObject& ground = world.createObject("Ground");
    ground.transform().setLocalPosition(center);
    ground.transform().setLocalScale({width, 1, depth});
    auto& source = ground.addComponent<NavMeshSource>();
    source.shape = NavMeshSource::Shape::Plane;
    return ground;
}

// A box of `size` centred on `center`, sized by the source's own size field.
inline GameObject& addBox(World& world, NavMeshSource::Role role, Vec3 center, Vec3 size, std::string name = "Box") {
    GameObject& box = world.createObject(std::move(name));
    box.transform().setLocalPosition(center);
    auto& source = box.addComponent<NavMeshSource>();
    source.role = role;
    source.shape = NavMeshSource::Shape::Box;
    source.size = size;
    return box;
}

// A wall standing on the ground, from its footprint's corners and height.
inline GameObject& addWall(World& world, float minX, float minZ, float maxX, float maxZ, float height = 3.0f) {
    return addBox(world, NavMeshSource::Role::Obstacle, {(minX + maxX) / 2, height / 2, (minZ + maxZ) / 2},
                  {maxX - minX, height, maxZ - minZ}, "Wall");
}

// The field most tests use: a 20 x 20 m ground with a 1 m thick, 12 m long wall across
// its middle along z, leaving 4 m wide ways round at both ends.
struct Field {
    static constexpr float kHalfGround = 10.0f;
    static constexpr float kWallHalfThickness = 0.5f;
    static constexpr float kWallHalfLength = 6.0f;

    static void build(World& world) {
        addGround(world, 2 * kHalfGround, 2 * kHalfGround);
        addWall(world, -kWallHalfThickness, -kWallHalfLength, kWallHalfThickness, kWallHalfLength);
    }
    static bool insideWall(Vec3 p) { return std::abs(p.x) < kWallHalfThickness && std::abs(p.z) < kWallHalfLength; }
};

// A ring of walls round the square [3, 9] x [3, 9], closed on every side.
inline void addPen(World& world) {
    addWall(world, 3.0f, 3.0f, 9.0f, 3.4f, 2.0f);
    addWall(world, 3.0f, 8.6f, 9.0f, 9.0f, 2.0f);
    addWall(world, 3.0f, 3.0f, 3.4f, 9.0f, 2.0f);
    addWall(world, 8.6f, 3.0f, 9.0f, 9.0f, 2.0f);
}

inline bool insidePenOuterEdge(Vec3 p) { return p.x > 3.0f && p.x < 9.0f && p.z > 3.0f && p.z < 9.0f; }

inline float horizontalDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

} // namespace wr::navtest
