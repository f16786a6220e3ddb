#include "engine/nav/NavMeshSource.h"

#include "engine/base/ContentHash.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/Navigation.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>

namespace wr {

WR_DEFINE_COMPONENT(NavMeshSource)

namespace {
// Corner i of a unit cube: bit 0 picks +x, bit 1 +y, bit 2 +z.
constexpr std::array<std::array<int, 3>, 12> kBoxTriangles{{
    {2, 6, 3},
    {3, 6, 7}, // top
    {0, 1, 4},
    {1, 5, 4}, // bottom
    {0, 2, 1},
    {1, 2, 3}, // -z
    {4, 5, 6},
    {5, 7, 6}, // +z
    {0, 4, 2},
    {2, 4, 6}, // -x
    {1, 3, 5},
    {3, 7, 5}, // +x
}};
} // namespace

void NavMeshSource::awake() {
    // Sources make the module exist before the scene finishes loading, so it is there to
    // build the mesh when the load completes.
    world().module<Navigation>();
}

void NavMeshSource::appendTo(NavGeometry& geometry) {
    const Transform& t = transform();
    const bool walkable = role == Role::Walkable;
    auto world = [&](Vec3 local) { return t.transformPoint(center + scale(size, local)); };
    // A mirroring scale turns the winding over, and with it which side is walked on.
    const Vec3 s = scale(t.lossyScale(), size);
    const bool mirrored = s.x * s.y * s.z < 0;
    auto add = [&](Vec3 a, Vec3 b, Vec3 c) {
        if (mirrored) std::swap(b, c);
        geometry.addTriangle(a, b, c, walkable);
    };

    switch (shape) {
    case Shape::Box: {
        std::array<Vec3, 8> corners;
        for (int i = 0; i < 8; ++i)
            corners[static_cast<std::size_t>(i)] =
                world({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
        for (const auto& tri : kBoxTriangles)
            add(corners[static_cast<std::size_t>(tri[0])], corners[static_cast<std::size_t>(tri[1])],
                corners[static_cast<std::size_t>(tri[2])]);
        break;
    }
    case Shape::Plane: {
        const Vec3 a = world({-0.5f, 0, -0.5f}), b = world({-0.5f, 0, 0.5f});
        const Vec3 c = world({0.5f, 0, -0.5f}), d = world({0.5f, 0, 0.5f});
        add(a, b, c);
        add(c, b, d);
        break;
    }
    case Shape::Triangles: {
        if (!trianglesWellFormed()) return;
        for (std::size_t i = 0; i < indices.size(); i += 3)
            add(world(vertices[static_cast<std::size_t>(indices[i])]),
                world(vertices[static_cast<std::size_t>(indices[i + 1])]),
                world(vertices[static_cast<std::size_t>(indices[i + 2])]));
        break;
    }
    }
}

bool NavMeshSource::trianglesWellFormed() {
    const int count = static_cast<int>(vertices.size());
    const auto bad = std::find_if(indices.begin(), indices.end(), [&](int i) { return i < 0 || i >= count; });
    if (bad == indices.end() && indices.size() % 3 == 0) return true;
    if (!reportedBadTriangles_) {
        reportedBadTriangles_ = true;
        log().write(bad != indices.end()
                        ? fmt::format("NavMeshSource on {}: index {} refers to vertex {} of {}; source left out",
                                      gameObject().path(), bad - indices.begin(), *bad, count)
                        : fmt::format("NavMeshSource on {}: {} indices do not make whole triangles; source left out",
                                      gameObject().path(), indices.size()));
    }
    return false;
}

bool NavMeshSource::mayAddWalkable() {
    // Checked whatever the role, so malformed data is reported whether the mesh is then
    // built or found kept.
    const bool wellFormed = shape != Shape::Triangles || trianglesWellFormed();
    return wellFormed && role == Role::Walkable && (shape != Shape::Triangles || !indices.empty());
}

void NavMeshSource::addToKey(ContentHash& key) const {
    key.value(role);
    key.value(shape);
    key.value(center);
    key.value(size);
    // Where the local origin and axes land fixes the whole placement, parents included.
    const Transform& t = transform();
    for (Vec3 p : {Vec3{}, Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) key.value(t.transformPoint(p));
    if (shape != Shape::Triangles) return;
    key.value(contentStamp);
    key.value(vertices.size());
    key.value(indices.size());
    if (contentStamp != 0) return;
    key.bytes(vertices.data(), vertices.size() * sizeof(Vec3));
    key.bytes(indices.data(), indices.size() * sizeof(int));
}

} // namespace wr
