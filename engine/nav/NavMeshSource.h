#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <vector>

namespace wr {

class ContentHash;
class NavGeometry;

// Marks its object as geometry for the scene's navigation mesh: ground to walk on or an
// obstacle to carve out. Shapes are in the object's local space, so the transform's
// position, rotation and scale place them. The mesh is built when the scene has loaded,
// or when Navigation::rebuild() is called; later changes wait for the next build.
class NavMeshSource final : public Component {
public:
    WR_COMPONENT_TYPE

    enum class Role {
        Walkable, // surfaces not steeper than the agents' slope limit are walked on
        Obstacle, // blocks everything inside it, the ground beneath included
    };
    enum class Shape {
        Box,       // a cuboid of `size` about `center`
        Plane,     // a horizontal rectangle, `size.x` by `size.z`, at `center`, facing local up
        Triangles, // `vertices` joined by `indices`, three per triangle, clockwise seen from above
    };
    // Every shape point p lands at center + size * p (per axis) in local space; the box
    // and plane are of unit size.

    Role role = Role::Walkable;
    Shape shape = Shape::Box;
    Vec3 center{};
    Vec3 size = Vec3::one();
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    // When not 0 it stands for `vertices` and `indices` in the mesh's key, so a scene
    // loaded again finds its mesh without reading every triangle of a large ground. Whoever
    // sets it gives other triangles another stamp.
    std::uint64_t contentStamp = 0;

    // Adds this source's triangles in world space. Malformed triangle data is reported
    // once per source and leaves the source out.
    void appendTo(NavGeometry& geometry);
    // Adds everything appendTo's triangles follow from to a mesh key, without working
    // them out.
    void addToKey(ContentHash& key) const;
    // False when appendTo certainly adds no walkable triangle: an obstacle, or malformed
    // triangle data (reported here as appendTo reports it).
    bool mayAddWalkable();

private:
    void awake() override;
    bool trianglesWellFormed();

    bool reportedBadTriangles_ = false;
};

} // namespace wr
